// Every sound of the game is shipped, decodes through the platform layer's
// audio backend (SDL2_mixer) when asked for by the name the game uses, lasts
// as long as its use allows, and sits at the shared loudness.

#include "Manifest.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using resources_audio::readManifest;
using resources_audio::resourcesDir;

// Loudness: RMS over the sounding part, in dBFS (tools/make-sounds).
constexpr double kEffectRmsDb = -17.0;
constexpr double kMusicRmsDb = -20.0;
// A dozen deal flicks sound at once, so each is 9 dB below the others.
constexpr double kDealFlickRmsDb = kEffectRmsDb - 9.0;

struct SoundSpec {
    double minSeconds;
    double maxSeconds;
    double rmsDb = kEffectRmsDb;
    bool music = false;
};

// Every sound file the audio service plays, by effect id 0 to 22 (id 6 has no
// file) and the background music, with the length its use allows: the deal
// plays one flick per card 10 ms apart, so it must be short; the voiced lines
// are a few words.
const std::map<std::string, SoundSpec> kSounds = {
    {"button_click.mp3", {0.03, 0.2}},               // 0
    {"chia_bai.mp3", {0.05, 0.25, kDealFlickRmsDb}}, // 1
    {"win.mp3", {0.8, 3.0}},                         // 2
    {"thua.mp3", {0.8, 4.0}},                        // 3
    {"bo_qua.mp3", {0.3, 2.5}},                      // 4
    {"toi_luot.mp3", {0.3, 2.5}},                    // 5
    {"chet_may_ne_con.mp3", {0.5, 2.5}},             // 7
    {"chiu_thua_di.mp3", {0.4, 2.5}},                // 8
    {"doi_heo_ne.mp3", {0.4, 2.5}},                  // 9
    {"heo_ne.mp3", {0.3, 2.5}},                      // 10
    {"tu_quy_ne.mp3", {0.4, 2.5}},                   // 11
    {"ho_bao_ha_may.mp3", {0.5, 2.5}},               // 12
    {"may_ha_buoi.mp3", {0.4, 2.5}},                 // 13
    {"lau_ba_co_luon.mp3", {0.5, 2.5}},              // 14
    {"le_di.mp3", {0.3, 2.5}},                       // 15
    {"ngon_do_di.mp3", {0.4, 2.5}},                  // 16
    {"downcards.mp3", {0.05, 0.5}},                  // 17
    {"downcardshard.mp3", {0.05, 0.6}},              // 18
    {"downcardssoft.mp3", {0.05, 0.4}},              // 19
    {"dung_lai.mp3", {0.3, 2.5}},                    // 20
    {"rut_bai_0.mp3", {0.08, 0.5}},                  // 21
    {"rut_bai_1.mp3", {0.08, 0.5}},                  // 22
    {"background.mp3", {20.0, 60.0, kMusicRmsDb, true}},
};

constexpr const char* kSoundFolder = "Resources-main/sound";
constexpr double kRmsToleranceDb = 2.0;
// The loudest sample stays clear of full scale, so nothing clips.
constexpr double kPeakLimitDb = -0.3;
// Below this a sample counts as silence when finding the sounding part.
constexpr double kGateDb = -50.0;

double toDb(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// A decoded sound in the device's format: 16-bit samples, interleaved.
struct Decoded {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;

    double seconds() const { return double(samples.size()) / channels / rate; }

    // First and last sample index above the gate.
    std::pair<size_t, size_t> soundingSpan() const {
        const double gate = 32768.0 * std::pow(10.0, kGateDb / 20.0);
        auto loud = [gate](int16_t s) {
            return std::abs(int(s)) > gate;
        };
        auto first = std::find_if(samples.begin(), samples.end(), loud);
        auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
        if (first == samples.end()) {
            return {0, 0};
        }
        return {size_t(first - samples.begin()), size_t(samples.rend() - last)};
    }
    double rmsDb(size_t begin, size_t end) const {
        double sum = 0;
        for (size_t i = begin; i < end; ++i) {
            sum += double(samples[i]) * samples[i];
        }
        return toDb(std::sqrt(sum / double(std::max<size_t>(end - begin, 1))) / 32768.0);
    }
    double peakDb() const {
        int peak = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
        }
        return toDb(peak / 32768.0);
    }
};

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Never a real sound card, even when run by hand.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void SetUp() override {
        auto& files = stage::FileUtils::getInstance();
        files.setResourceRoot(resourcesDir().string());
        files.setSearchPaths({kSoundFolder});
        // As the game does: sounds come through the file layer by bare name.
        audio.setSoundReader([](const std::string& name) {
            return stage::FileUtils::getInstance().getDataFromFile(name);
        });
    }
    void TearDown() override {
        audio.end();
        audio.setSoundReader(nullptr);
        stage::FileUtils::getInstance().setSearchPaths({});
    }

    // Decodes a file with the same decoder the backend uses, into the format
    // of the device the backend opened.
    static Decoded decode(const std::string& name) {
        Decoded decoded;
        Uint16 format = 0;
        if (Mix_QuerySpec(&decoded.rate, &format, &decoded.channels) == 0) {
            ADD_FAILURE() << "the audio backend has no open device";
            return decoded;
        }
        EXPECT_EQ(format, AUDIO_S16SYS);
        const auto path = (resourcesDir() / kSoundFolder / name).string();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) {
            ADD_FAILURE() << name << " does not decode: " << Mix_GetError();
            return decoded;
        }
        const auto* first = reinterpret_cast<const int16_t*>(chunk->abuf);
        decoded.samples.assign(first, first + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        return decoded;
    }

    stage::AudioEngine& audio = stage::AudioEngine::getInstance();
};

TEST_F(Sounds, TheManifestAndTheSoundFolderHoldExactlyTheGamesSounds) {
    std::set<std::string> listed;
    for (const auto& entry : readManifest("audio.txt")) {
        EXPECT_EQ(entry.where, kSoundFolder) << entry.name;
        ASSERT_TRUE(kSounds.count(entry.name)) << entry.name << " is not a sound of the game";
        EXPECT_EQ(entry.kind, kSounds.at(entry.name).music ? "music" : "sound") << entry.name;
        listed.insert(entry.name);
    }
    std::set<std::string> shipped;
    for (const auto& file : std::filesystem::directory_iterator(resourcesDir() / kSoundFolder)) {
        shipped.insert(file.path().filename().string());
    }
    std::set<std::string> expected;
    for (const auto& [name, spec] : kSounds) {
        expected.insert(name);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(shipped, expected);
}

TEST_F(Sounds, EveryEffectAndTheMusicPlayByTheirNamesThroughTheSearchPath) {
    stage::LogCapture log;
    for (const auto& [name, spec] : kSounds) {
        if (spec.music) {
            audio.playMusic(name, true);
            EXPECT_TRUE(audio.isMusicPlaying()) << name;
        } else {
            EXPECT_TRUE(audio.playEffect(name)) << name;
        }
    }
    audio.stopAllEffects();
    audio.stopMusic();
    for (const auto& line : log.lines()) {
        ADD_FAILURE() << line;
    }
}

TEST_F(Sounds, EverySoundLastsWithinItsRangeAtTheSharedLoudnessWithoutClipping) {
    ASSERT_TRUE(audio.playEffect("button_click.mp3")); // opens the backend's device
    for (const auto& [name, spec] : kSounds) {
        SCOPED_TRACE(name);
        const Decoded sound = decode(name);
        if (sound.samples.empty()) {
            continue;
        }
        EXPECT_GE(sound.seconds(), spec.minSeconds);
        EXPECT_LE(sound.seconds(), spec.maxSeconds);
        const auto [begin, end] = sound.soundingSpan();
        ASSERT_LT(begin, end) << "silent";
        EXPECT_NEAR(sound.rmsDb(begin, end), spec.rmsDb, kRmsToleranceDb);
        EXPECT_LE(sound.peakDb(), kPeakLimitDb);
    }
}

// The deal starts 52 flicks 10 ms apart: together they sound about as loud as
// one effect, and the mixer's sum does not clip.
TEST_F(Sounds, ADealOfFiftyTwoFlicksTenMillisecondsApartSoundsLikeOneEffect) {
    ASSERT_TRUE(audio.playEffect("button_click.mp3"));
    const Decoded flick = decode("chia_bai.mp3");
    ASSERT_FALSE(flick.samples.empty());
    const size_t step = size_t(0.010 * flick.rate) * flick.channels;
    std::vector<int32_t> sum(flick.samples.size() + 51 * step, 0);
    for (size_t card = 0; card < 52; ++card) {
        for (size_t i = 0; i < flick.samples.size(); ++i) {
            sum[card * step + i] += flick.samples[i];
        }
    }
    Decoded deal{{}, flick.channels, flick.rate};
    int32_t peak = 0;
    for (int32_t s : sum) {
        peak = std::max(peak, std::abs(s));
        deal.samples.push_back(int16_t(std::clamp(s, -32768, 32767)));
    }
    EXPECT_LT(peak, 32767 * 0.9);
    const auto [begin, end] = deal.soundingSpan();
    EXPECT_NEAR(deal.rmsDb(begin, end), kEffectRmsDb, 3.0);
}

TEST_F(Sounds, TheMusicEndsInQuietSoTheLoopRestartsWithoutAClick) {
    ASSERT_TRUE(audio.playEffect("button_click.mp3"));
    const Decoded music = decode("background.mp3");
    ASSERT_FALSE(music.samples.empty());
    EXPECT_EQ(music.channels, 2);
    const size_t tail = size_t(0.02 * music.rate) * music.channels;
    ASSERT_GT(music.samples.size(), tail);
    EXPECT_LT(music.rmsDb(music.samples.size() - tail, music.samples.size()), -45.0);
}

} // namespace
