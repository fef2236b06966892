/*
 * Exercises the audio engine, a single object shared by the whole process, first on SDL_mixer and
 * then with a recorder in its place. A global environment writes good and damaged sound files
 * once, and the mixer tests play them by path or feed bytes through a sound reader. Results are
 * read from the engine, from SDL_mixer's own channel and volume queries, and from captured log
 * lines. Because the engine outlives each test, reader, volume and open audio have to be reset
 * after use.
 */
#include "SoundFixtures.h"
#include "stage/audio/AudioEngine.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Kind = stage::AudioRequest::Kind;

// Sound files on disk for the whole suite, made once.
class SoundFiles : public ::testing::Environment {
public:
    // Static so that tests can build paths without the environment object, which googletest holds.
    // It stays empty until SetUp has run, so paths must not be built during static initialisation.
    static fs::path folder;

    // The driver variable has to be set before the engine first opens audio, since SDL reads it at
    // that point.
    void SetUp() override {
        // Never touch a real sound card, even when run by hand.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test programs running at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("stage-audio-" + std::to_string(getpid()));
        fs::create_directories(folder);
        write("tone.wav", fixtures::wavTone(2.0));
        write("tone.ogg", fixtures::oggTone(2.0));
        write("silence.mp3", fixtures::mp3Silence(80));
        write("text.mp3", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
        // Twenty bytes are fewer than a complete WAV header takes, so the file starts like a WAV
        // but holds no samples. The Ogg file below keeps its first third, so it opens with real
        // data and breaks off later.
        auto truncated = fixtures::wavTone(1.0);
        truncated.resize(20);
        write("truncated.wav", truncated);
        auto ogg = fixtures::oggTone(1.0);
        ogg.resize(ogg.size() / 3);
        write("cut.ogg", ogg);
    }
    // The engine ends first, so that nothing is still playing from the files when they are
    // deleted.
    void TearDown() override {
        stage::AudioEngine::getInstance().end();
        fs::remove_all(folder);
    }
    static std::string path(const std::string& name) { return (folder / name).string(); }

private:
    static void write(const std::string& name, const fixtures::Bytes& bytes) {
        fixtures::writeFile(path(name), bytes);
    }
};
fs::path SoundFiles::folder;
// googletest takes ownership of the environment and deletes it, so there is no matching delete
// here. Initialising a namespace-scope constant registers it before the tests are run.
const auto* const kSoundFiles = ::testing::AddGlobalTestEnvironment(new SoundFiles);

class MixerAudio : public ::testing::Test {
protected:
    // A reader set by a test may capture that test's locals, which are gone by now, so it must be
    // dropped. The volume is put back because it carries over from track to track and would reach
    // the next test.
    void TearDown() override {
        audio.setSoundReader(nullptr);
        audio.setMusicVolume(1.0f);
        audio.end();
    }
    static std::string path(const std::string& name) { return SoundFiles::path(name); }

    stage::AudioEngine& audio = stage::AudioEngine::getInstance();
};

class Decodable : public MixerAudio, public ::testing::WithParamInterface<const char*> {};

// The effect loops so that a short file can't run out before the channels are counted. Music must
// start as well while the effect is playing. The front() in the message is evaluated only on
// failure, when there is a line to show.
TEST_P(Decodable, PlaysAsEffectAndAsLoopedMusic) {
    stage::LogCapture log;
    EXPECT_TRUE(audio.playEffect(path(GetParam()), true));
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.playMusic(path(GetParam()), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

INSTANTIATE_TEST_SUITE_P(Formats, Decodable,
                         ::testing::Values("tone.wav", "tone.ogg", "silence.mp3"));

struct BadFile {
    const char* name;
    const char* logged;
};

// googletest finds this by argument type, so it has to stay in the namespace of BadFile. Without
// it the parameter would be printed as raw bytes, which are pointers here.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << '"' << file.name << '"';
}

class Undecodable : public MixerAudio, public ::testing::WithParamInterface<BadFile> {};

// The failure is remembered by file and shared between effects and music: the second effect and
// the music call fail again but add no line to the log.
TEST_P(Undecodable, LogsOnceAndPlaysNothing) {
    stage::LogCapture log;
    const std::string file = path(GetParam().name);
    EXPECT_FALSE(audio.playEffect(file));
    EXPECT_FALSE(audio.playEffect(file));
    audio.playMusic(file, true);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(audio.isMusicPlaying());
    ASSERT_TRUE(log.contains(GetParam().logged));
    // Tried three times, reported once.
    EXPECT_EQ(log.lines().size(), 1u);
}

// The empty name yields the path of the folder itself, which exists but can't be read as a file.
INSTANTIATE_TEST_SUITE_P(Files, Undecodable,
                         ::testing::Values(BadFile{"missing.mp3", "cannot read sound"},
                                           BadFile{"text.mp3", "cannot decode sound"},
                                           BadFile{"truncated.wav", "cannot decode sound"},
                                           BadFile{"cut.ogg", "cannot decode sound"},
                                           BadFile{"", "cannot read sound"}));

// The new track has to be loaded before the old one is stopped; the other order would leave
// silence after a failed load.
TEST_F(MixerAudio, FailedMusicLeavesTheRunningTrackAlone) {
    stage::LogCapture log;
    audio.playMusic(path("tone.ogg"), true);
    audio.playMusic(path("missing.mp3"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(log.contains("cannot read music"));
}

TEST_F(MixerAudio, ADealsFiftyTwoSoundsAtOnce) {
    for (int card = 0; card < 52; ++card) {
        ASSERT_TRUE(audio.playEffect(path("tone.wav"))) << "card " << card;
    }
    // Passing -1 asks for the number of channels without changing it. SDL_mixer opens with far
    // fewer than 52, so the engine must have added some. The playing count is only a lower bound,
    // as playback goes on while the loop runs.
    EXPECT_GE(Mix_AllocateChannels(-1), 52);
    EXPECT_GT(Mix_Playing(-1), 16);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Nothing else is playing, so the three effects take channels 0, 1 and 2 in order. NAN compares
// false with every number and could slip through a plain range check; it has to end as silence.
TEST_F(MixerAudio, EffectVolumeIsPerPlayAndClamped) {
    ASSERT_TRUE(audio.playEffect(path("tone.wav"), true, 0.5f));
    ASSERT_TRUE(audio.playEffect(path("tone.wav"), true, 7.0f));
    ASSERT_TRUE(audio.playEffect(path("tone.wav"), true, NAN));
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(2, -1), 0);
}

TEST_F(MixerAudio, MusicVolumeIsKeptAcrossTracksAndClamped) {
    // Set before any track plays, so the value must be stored and applied when the music starts:
    // 0.4 x 128 = 51.2, cut to 51. The later zero likewise has to hold for the next track.
    audio.setMusicVolume(0.4f);
    audio.playMusic(path("tone.wav"), true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 51);
    audio.setMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.0f);
    audio.setMusicVolume(-1.0f);
    audio.playMusic(path("tone.ogg"), true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.0f);
}

TEST_F(MixerAudio, SoundsComeThroughTheReaderAndAreReadOnce) {
    std::map<std::string, int> reads;
    const auto wav = fixtures::wavTone(1.0);
    const auto mp3 = fixtures::mp3Silence(40);
    // Counts the reads of each name. The preload and two plays of the click share one read, and
    // the music is stopped and started again without a second one.
    audio.setSoundReader([&](const std::string& name) {
        ++reads[name];
        return name == "click.wav" ? wav : name == "background.mp3" ? mp3 : fixtures::Bytes{};
    });
    audio.preloadEffect("click.wav");
    EXPECT_TRUE(audio.playEffect("click.wav"));
    EXPECT_TRUE(audio.playEffect("click.wav"));
    audio.playMusic("background.mp3", true);
    audio.stopMusic();
    audio.playMusic("background.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(reads, (std::map<std::string, int>{{"background.mp3", 1}, {"click.wav", 1}}));
}

// The exception must not leave playEffect. It becomes a false return, with its message kept in the
// log.
TEST_F(MixerAudio, AReaderThatThrowsCountsAsAMissingFile) {
    stage::LogCapture log;
    audio.setSoundReader(
        [](const std::string&) -> fixtures::Bytes { throw std::runtime_error("disk on fire"); });
    EXPECT_FALSE(audio.playEffect("click.wav"));
    EXPECT_TRUE(log.contains("disk on fire"));
}

// One script of music calls, run on the mixer and on the recorder: the
// recorder must answer isMusicPlaying exactly as the mixer does.
struct MusicStep {
    const char* call;
    bool playing;
};

// Each entry gives the state expected after its call, and the state carries over to the next one.
// The less obvious rules are that resume after stop stays silent, that play also leaves a pause,
// and that resume during play changes nothing.
const MusicStep kMusicScript[] = {
    {"play", true},   {"pause", false}, {"resume", true}, {"stop", false}, {"resume", false},
    {"pause", false}, {"play", true},   {"pause", false}, {"play", true},  {"resume", true},
    {"pause", false}, {"stop", false},  {"play", true},
};

// Any word other than the first three counts as stop, so a misspelt call in the script would not
// be reported.
void runMusicStep(stage::AudioEngine& audio, const std::string& call, const std::string& file) {
    if (call == "play") {
        audio.playMusic(file, true);
    } else if (call == "pause") {
        audio.pauseMusic();
    } else if (call == "resume") {
        audio.resumeMusic();
    } else {
        audio.stopMusic();
    }
}

TEST_F(MixerAudio, MusicStateFollowsTheRules) {
    int step = 0;
    for (const auto& [call, playing] : kMusicScript) {
        runMusicStep(audio, call, path("tone.ogg"));
        EXPECT_EQ(audio.isMusicPlaying(), playing) << "step " << step << ": " << call;
        ++step;
    }
}

// While the recorder lives, the same engine calls go to it and not to the mixer, so the file name
// needs no file behind it.
TEST(AudioRecorder, MusicStateFollowsTheSameRules) {
    stage::AudioRecorder recorder;
    auto& audio = stage::AudioEngine::getInstance();
    int step = 0;
    for (const auto& [call, playing] : kMusicScript) {
        runMusicStep(audio, call, "background.mp3");
        EXPECT_EQ(audio.isMusicPlaying(), playing) << "step " << step << ": " << call;
        ++step;
    }
}

TEST(AudioRecorder, RecordsWhatWasAskedInOrderAndRestoresTheMixer) {
    auto& audio = stage::AudioEngine::getInstance();
    {
        // The block sets the recorder's lifetime: its destruction is what gives the engine its
        // mixer back.
        stage::AudioRecorder recorder;
        audio.setMusicVolume(0.4f);
        audio.setMusicVolume(0.5f);
        audio.playMusic("background.mp3", true);
        audio.playEffect("button_click.mp3");
        audio.playEffect("chia_bai.mp3", true, 2.0f);
        audio.preloadEffect("win.mp3");
        audio.stopAllEffects();
        // Repeated volume changes are kept as separate requests, not merged. The effect volume of
        // 2.0 is recorded as 1.0, so the recorder sees it after clamping.
        const std::vector<stage::AudioRequest> expected = {
            {Kind::SetMusicVolume, "", false, 0.4f},
            {Kind::SetMusicVolume, "", false, 0.5f},
            {Kind::PlayMusic, "background.mp3", true},
            {Kind::PlayEffect, "button_click.mp3", false, 1.0f},
            {Kind::PlayEffect, "chia_bai.mp3", true, 1.0f},
            {Kind::PreloadEffect, "win.mp3"},
            {Kind::StopAllEffects},
        };
        EXPECT_EQ(recorder.requests(), expected);
        EXPECT_EQ(recorder.playedEffects(),
                  (std::vector<std::string>{"button_click.mp3", "chia_bai.mp3"}));
        // Holds only if earlier tests have closed the audio too, which the mixer fixture does by
        // ending the engine after each test.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the mixer never opened";
    }
    // The mixer is back, and the volume set under the recorder carried over.
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.5f);
    audio.playMusic(SoundFiles::path("tone.wav"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    // This test has no fixture to tidy up after it, so it restores the volume and closes the audio
    // itself.
    audio.setMusicVolume(1.0f);
    audio.end();
}

} // namespace
