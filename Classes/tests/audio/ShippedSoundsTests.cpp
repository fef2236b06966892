// The audio service against the shipped sounds and the real mixer (SDL's
// dummy driver): every file it names decodes, and a missing file plays
// nothing without stopping the game.

#include "../storage/PreferencesFixture.h"
#include "services/CommonAudio.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using kartoval::CommonAudio;
using kartoval::SoundEffect;

// A fresh store (both switches on) over the source tree's resources.
class ShippedSounds : public gametest::PreferencesTest {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        PreferencesTest::SetUp();
        auto& files = stage::FileUtils::getInstance();
        files.setResourceRoot(THIRTEEN_RESOURCES_SOURCE_DIR);
        files.setSearchPaths({"Resources-main", "Resources-main/sound"});
        files.setResolutionOrder({});
        files.setNameTransform(nullptr);
        files.setDataDecoder(nullptr);
    }
    void TearDown() override {
        engine().end();
        engine().setSoundReader(nullptr);
        engine().setMusicVolume(1.0f);
        PreferencesTest::TearDown();
    }
    static stage::AudioEngine& engine() { return stage::AudioEngine::getInstance(); }
};

TEST_F(ShippedSounds, EveryEffectAndTheMusicDecodeByTheNameTheServiceGives) {
    CommonAudio audio; // installs the file layer as the sound reader
    stage::LogCapture log;
    for (int id = 0; id <= 22; ++id) {
        const auto file = CommonAudio::soundEffectFile(static_cast<SoundEffect>(id));
        if (id == 6) {
            EXPECT_FALSE(file.has_value());
            continue;
        }
        ASSERT_TRUE(file.has_value()) << id;
        EXPECT_TRUE(engine().playEffect(*file)) << id << " " << *file;
    }
    const auto music = CommonAudio::backgroundMusicFile(kartoval::BackgroundMusic::Main);
    ASSERT_TRUE(music.has_value());
    engine().playMusic(*music, true);
    EXPECT_TRUE(engine().isMusicPlaying());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(ShippedSounds, AMissingEffectFilePlaysNothingAndTheGameGoesOn) {
    stage::FileUtils::getInstance().setSearchPaths({"Resources-main"}); // no sound folder
    CommonAudio audio;
    stage::LogCapture log;
    audio.playSoundEffect(SoundEffect::ButtonClick);
    audio.playSoundEffect(SoundEffect::ButtonClick);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("button_click.mp3") != std::string::npos;
                            }),
              1);
    // The music still plays once its folder is found again.
    stage::FileUtils::getInstance().setSearchPaths({"Resources-main/sound"});
    audio.playBackgroundMusic(kartoval::BackgroundMusic::Main);
    EXPECT_TRUE(engine().isMusicPlaying());
}

} // namespace
