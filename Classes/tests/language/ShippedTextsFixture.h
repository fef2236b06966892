#pragma once

// The game's texts as they ship: the build's copy of resources/ on the
// game's search paths (the 1x package), a preferences store over a fresh
// writable folder (so data id 14 reads and writes), both dictionaries
// loaded, and the audio service recording into the platform layer's
// recorder, so a test can hear the clicks.

#include "common/LanguageSwitcher.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "resources/ShippedResources.h"
#include "services/AudioFactory.h"
#include "services/ServiceLocator.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/Ref.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gametest {

inline const resourcetest::Package& onePointPackage() {
    return resourcetest::packages().back();
}

class ShippedTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "game-texts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(folder);
        resourcetest::useGameSearchPaths(artPackage());
        cipher.setKeys("", "", "the tests' save key");
        launch();
        switcher().loadDictionary();
        recorder.emplace();
        kartoval::ServiceLocator::registerAudio(
            kartoval::AudioFactory::create(kartoval::AudioFactory::Common));
    }

    void TearDown() override {
        kartoval::ServiceLocator::deregisterAudio();
        recorder.reset();
        store.reset();
        // What the scene files loaded, and what they left to the pool.
        stage::AutoreleasePool::getInstance().clear();
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::TextureCache::getInstance().removeAllTextures();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // The art on the search paths: the 1x set, unless a test draws for
    // people to look at.
    virtual const resourcetest::Package& artPackage() const { return onePointPackage(); }

    // A new launch of the store, reading the save file again.
    void launch() {
        store.reset();
        store = std::make_unique<kartoval::Preferences>(cipher);
        store->initialize();
    }

    static kartoval::LanguageSwitcher& switcher() {
        return kartoval::LanguageSwitcher::getInstance();
    }

    std::vector<std::string> playedEffects() const { return recorder->playedEffects(); }

    std::string folder;
    kartoval::FileCipher cipher;
    std::unique_ptr<kartoval::Preferences> store;
    std::optional<stage::AudioRecorder> recorder;
};

} // namespace gametest
