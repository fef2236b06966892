// The audio service through the platform layer's recording backend: effects
// by id behind data id 4, the music behind data id 10, and the order of what
// reaches the engine when the app goes to the background and back.

#include "../storage/PreferencesFixture.h"
#include "services/AudioFactory.h"
#include "services/CommonAudio.h"
#include "stage/audio/AudioEngine.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using kartoval::BackgroundMusic;
using kartoval::SoundEffect;
using Kind = stage::AudioRequest::Kind;
using Request = stage::AudioRequest;
namespace data = kartoval::data;

// A fresh store (both switches at their default, on) and a recorder in place
// of the engine's backend; the service is made after the recorder.
class AudioService : public gametest::PreferencesTest {
protected:
    // The recorder has to stand before the service is made, or the volume request sent by the
    // constructor would be missed.
    void SetUp() override {
        PreferencesTest::SetUp();
        recorder.emplace();
        audio = kartoval::AudioFactory::create(kartoval::AudioFactory::Common);
        ASSERT_NE(audio, nullptr);
    }
    // Takes things down in reverse: the service goes while the recorder still receives its
    // requests, and the store is left to the base class at the end. The engine is a singleton that
    // outlives the test, so its sound reader is reset here.
    void TearDown() override {
        audio.reset();
        recorder.reset();
        stage::AudioEngine::getInstance().setSoundReader(nullptr);
        PreferencesTest::TearDown();
    }

    const std::vector<Request>& requests() const { return recorder->requests(); }
    std::vector<std::string> played() const { return recorder->playedEffects(); }
    // These two build the requests that the tests expect, to be compared as a whole with the
    // recorded ones.
    static Request musicVolume(float volume) { return {Kind::SetMusicVolume, "", false, volume}; }
    static Request backgroundMusic() { return {Kind::PlayMusic, "background.mp3", true}; }

    // Optional, so that SetUp() and TearDown() decide when the recorder takes the backend's place
    // and when it leaves.
    std::optional<stage::AudioRecorder> recorder;
    std::unique_ptr<kartoval::AudioInterface> audio;
};

// Every effect id with a file, and the file it plays.
const std::vector<std::pair<int, std::string>> kEffectTable = {
    {0, "button_click.mp3"},
    {1, "chia_bai.mp3"},
    {2, "win.mp3"},
    {3, "thua.mp3"},
    {4, "bo_qua.mp3"},
    {5, "toi_luot.mp3"},
    {7, "chet_may_ne_con.mp3"},
    {8, "chiu_thua_di.mp3"},
    {9, "doi_heo_ne.mp3"},
    {10, "heo_ne.mp3"},
    {11, "tu_quy_ne.mp3"},
    {12, "ho_bao_ha_may.mp3"},
    {13, "may_ha_buoi.mp3"},
    {14, "lau_ba_co_luon.mp3"},
    {15, "le_di.mp3"},
    {16, "ngon_do_di.mp3"},
    {17, "downcards.mp3"},
    {18, "downcardshard.mp3"},
    {19, "downcardssoft.mp3"},
    {20, "dung_lai.mp3"},
    {21, "rut_bai_0.mp3"},
    {22, "rut_bai_1.mp3"},
};

TEST_F(AudioService, TheServiceSetsTheMusicVolumeWhenMade) {
    // Comparing the whole list also proves that making the service starts no music.
    EXPECT_EQ(requests(), std::vector<Request>{musicVolume(0.4f)});
    EXPECT_FLOAT_EQ(stage::AudioEngine::getInstance().getMusicVolume(), 0.4f);
}

TEST_F(AudioService, EachEffectIdPlaysItsFileOnceAtFullVolume) {
    recorder->clear();
    for (const auto& [id, file] : kEffectTable) {
        // Casting from the table's numbers pins the numeric value of each id along with its file,
        // so reordering the enumerators would fail here.
        audio->playSoundEffect(static_cast<SoundEffect>(id));
        ASSERT_FALSE(requests().empty()) << id;
        EXPECT_EQ(requests().back(), (Request{Kind::PlayEffect, file, false, 1.0f})) << id;
    }
    // The loop looks at the newest request alone; the total shows that no id sent a second one.
    // Ids 0 to 22 without 6 make 22 entries.
    EXPECT_EQ(requests().size(), kEffectTable.size());
}

TEST_F(AudioService, EffectsAreSilentWhileDataId4IsOff) {
    audio->setSoundEffectEnabled(false);
    // The setter writes the stored value as well, so the switch and the store agree.
    EXPECT_FALSE(ux::get<data::SoundEffectsInfo>());
    EXPECT_FALSE(audio->isSoundEffectEnabled());
    EXPECT_EQ(requests().back(), Request{Kind::StopAllEffects}); // what sounded stops
    recorder->clear();
    audio->playSoundEffect(SoundEffect::ButtonClick);
    // The random variant must respect the switch too, not just the direct call.
    audio->playRandomSoundEffectInList({SoundEffect::Win, SoundEffect::Lose});
    EXPECT_TRUE(requests().empty());

    audio->setSoundEffectEnabled(true); // starts nothing by itself
    EXPECT_TRUE(requests().empty());
    audio->playSoundEffect(SoundEffect::ButtonClick);
    EXPECT_EQ(played(), std::vector<std::string>{"button_click.mp3"});

    // The switch is read from the stored value at each play.
    ux::set<data::SoundEffectsInfo>(false);
    // The value was changed in the store without telling the service, so a copy kept inside the
    // service would let this play and make the count 2.
    audio->playSoundEffect(SoundEffect::ButtonClick);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(AudioService, AnIdWithoutAFilePlaysNothingWithOneLogLine) {
    recorder->clear();
    // The gap in the table, the neighbours just below and just above its range, a far value, and
    // the smallest int. The last is written as a subtraction because 2147483648 does not fit an
    // int.
    for (int id : {6, -1, 23, 1000, -2147483647 - 1}) {
        // A new capture for each id keeps the line count per call; a shared one would add them up.
        stage::LogCapture log;
        audio->playSoundEffect(static_cast<SoundEffect>(id));
        EXPECT_EQ(log.lines().size(), 1u) << id;
        EXPECT_TRUE(log.contains("sound effect " + std::to_string(id))) << id;
    }
    EXPECT_TRUE(requests().empty());
    // The service goes on as before.
    audio->playSoundEffect(SoundEffect::Pass);
    EXPECT_EQ(played(), std::vector<std::string>{"bo_qua.mp3"});
}

TEST_F(AudioService, ARandomEffectOfAListIsOneOfTheList) {
    recorder->clear();
    // An empty list has nothing to choose from and must send no request.
    audio->playRandomSoundEffectInList({});
    EXPECT_TRUE(requests().empty());
    for (int i = 0; i < 5; ++i) {
        audio->playRandomSoundEffectInList({SoundEffect::HeoNe});
    }
    EXPECT_EQ(played(), std::vector<std::string>(5, "heo_ne.mp3"));

    recorder->clear();
    // A fixed seed makes the draws repeatable. With 60 even draws from three effects, missing one
    // of them would be a chance of less than one in a billion.
    stage::seedRandom(7);
    const std::vector<SoundEffect> taunts = {SoundEffect::LeDi, SoundEffect::NgonDoDi,
                                             SoundEffect::DungLai};
    for (int i = 0; i < 60; ++i) {
        audio->playRandomSoundEffectInList(taunts);
    }
    auto files = played();
    // std::unique() drops only neighbouring repeats, so the names are sorted first. That is also
    // why the expected list is alphabetical.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"dung_lai.mp3", "le_di.mp3", "ngon_do_di.mp3"}));
}

TEST_F(AudioService, MusicAskedForWhileOffStartsWhenDataId10IsSwitchedOn) {
    audio->setBackgroundMusicEnabled(false);
    EXPECT_FALSE(ux::get<data::MusicInfo>());
    // Removes the requests of construction and of the switch, so that the next check sees the play
    // call alone.
    recorder->clear();
    audio->playBackgroundMusic(BackgroundMusic::Main);
    EXPECT_TRUE(requests().empty());

    audio->setBackgroundMusicEnabled(true);
    EXPECT_TRUE(ux::get<data::MusicInfo>());
    // The track asked for earlier was remembered, not dropped. Its own volume of 0.5 is set before
    // it starts, replacing the 0.4 from construction.
    EXPECT_EQ(requests(), (std::vector<Request>{musicVolume(0.5f), backgroundMusic()}));
    EXPECT_TRUE(stage::AudioEngine::getInstance().isMusicPlaying());
}

TEST_F(AudioService, OnceStartedTheMusicSwitchPausesAndResumesTheSameTrack) {
    audio->playBackgroundMusic(BackgroundMusic::Main);
    EXPECT_EQ(requests(),
              (std::vector<Request>{musicVolume(0.4f), musicVolume(0.5f), backgroundMusic()}));
    recorder->clear();
    audio->playBackgroundMusic(BackgroundMusic::Main); // already playing: goes on
    EXPECT_TRUE(requests().empty());

    audio->setBackgroundMusicEnabled(false);
    audio->setBackgroundMusicEnabled(true);
    // Neither a new PlayMusic nor a volume request appears: once a track has been started, the
    // switch no longer starts it from the beginning.
    EXPECT_EQ(requests(), (std::vector<Request>{{Kind::PauseMusic}, {Kind::ResumeMusic}}));
    EXPECT_TRUE(stage::AudioEngine::getInstance().isMusicPlaying());
}

TEST_F(AudioService, PauseStopsTheMusicBeforeTheEffectsAndResumeFollowsDataId10) {
    audio->playBackgroundMusic(BackgroundMusic::Main);
    audio->playSoundEffect(SoundEffect::Win);
    recorder->clear();
    audio->pause();
    audio->resume();
    // The list is compared in order, so swapping the two stops in pause() would fail even though
    // both were sent. Effects are stopped for good, and only the music has a request to bring it
    // back.
    EXPECT_EQ(requests(), (std::vector<Request>{
                              {Kind::PauseMusic}, {Kind::StopAllEffects}, {Kind::ResumeMusic}}));
    EXPECT_TRUE(stage::AudioEngine::getInstance().isMusicPlaying());

    // With the music off, coming back leaves it paused.
    ux::set<data::MusicInfo>(false);
    recorder->clear();
    audio->pause();
    audio->resume();
    EXPECT_EQ(requests(), (std::vector<Request>{{Kind::PauseMusic}, {Kind::StopAllEffects}}));
    EXPECT_FALSE(stage::AudioEngine::getInstance().isMusicPlaying());
}

TEST_F(AudioService, StopAndPreloadReachTheEngine) {
    audio->playBackgroundMusic(BackgroundMusic::Main);
    recorder->clear();
    audio->stopBackgroundMusic();
    // The preload calls take file names rather than ids, and pass them on without starting a
    // sound.
    audio->preloadSoundEffect("win.mp3");
    audio->preloadBackgroundMusic("background.mp3");
    EXPECT_EQ(requests(), (std::vector<Request>{{Kind::StopMusic},
                                                {Kind::PreloadEffect, "win.mp3"},
                                                {Kind::PreloadMusic, "background.mp3"}}));
    EXPECT_FALSE(stage::AudioEngine::getInstance().isMusicPlaying());
}

TEST_F(AudioService, AnUnknownMusicIsReportedAsTheGamesAssertion) {
    stage::LogCapture log;
    // No assertion failure stops the test here: the service logs the function's name and goes on,
    // so a PlayMusic request still reaches the engine, with no file name in it.
    audio->playBackgroundMusic(static_cast<BackgroundMusic>(3));
    EXPECT_TRUE(log.contains("function:playBackgroundMusic"));
    EXPECT_EQ(requests().back(), (Request{Kind::PlayMusic, "", true}));
}

} // namespace
