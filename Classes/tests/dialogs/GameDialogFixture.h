#pragma once

// The game's dialogs as the app shows them: a headless 960 x 640 frame of the
// 480 x 320 design at content scale 2 (the iphonehd pictures), the shipped
// resources on start-up's search paths, both string tables, the stored values
// in memory, the audio service on a recording backend, an analytics service
// that notes screens, and the desktop Java side, which records leaving the
// app. Frames run on the virtual clock.

#include "UXBackButtonComponent.h"
#include "UXData.h"
#include "UXDataHandler.h"
#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "UXNodeUtils.h"
#include "common/LanguageSwitcher.h"
#include "components/DataIds.h"
#include "config/Config.h"
#include "config/WebService.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "services/AudioFactory.h"
#include "services/NullAnalytics.h"
#include "services/ServiceLocator.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/Resources.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/JavaSide.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dialogtest {

constexpr float Frame = 1.0f / 60;

// Notes every screen name it is told.
class ScreenNotes : public kartoval::NullAnalytics {
public:
    explicit ScreenNotes(std::vector<std::string>* screens) : screens_(screens) {}
    void trackScreen(const std::string& screenName) const override {
        screens_->push_back(screenName);
    }

private:
    std::vector<std::string>* screens_;
};

class GameDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = stage::OffscreenView::create({960, 640});
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        director().setView(view_.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().setContentScaleFactor(2);
        director().startAnimation();
        useShippedResources();
        std::string folder =
            (std::filesystem::temp_directory_path() / "game-dialogs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        writable_ = folder + "/";
        stage::FileUtils::getInstance().setWritablePath(writable_);
        stored_.setCallback([this](unsigned id, const std::string& key, const std::string& value) {
            values_[std::to_string(id) + key] = value;
        });
        stored_.setCallback([this](unsigned id, const std::string& key, std::string& value) {
            const auto found = values_.find(std::to_string(id) + key);
            if (found == values_.end()) {
                return false;
            }
            value = found->second;
            return true;
        });
        kartoval::LanguageSwitcher::getInstance().initialize();
        useLanguage(kartoval::Language::Vietnamese);
        ux::set<kartoval::data::SoundEffectsInfo>(true);
        javaSide = stage::DesktopJavaSide::install();
        kartoval::ServiceLocator::registerAudio(kartoval::AudioFactory::create(1));
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<ScreenNotes>(&screens));
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
        scene = stage::Scene::create();
        director().runWithScene(scene);
        director().runFrame(0);
    }

    void TearDown() override {
        director().end();
        director().runFrame(0);
        stage::AutoreleasePool::getInstance().clear();
        stage::MainThreadQueue::getInstance().clear();
        kartoval::WebService::gI()->reset();
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
        kartoval::ServiceLocator::deregisterAudio();
        kartoval::ServiceLocator::deregisterAnalytics();
        stage::setJavaSide(nullptr);
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::TextureCache::getInstance().removeAllTextures();
        director().setContentScaleFactor(1);
        view_ = nullptr;
        std::error_code error;
        std::filesystem::remove_all(writable_, error);
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            director().runFrame(Frame);
        }
    }

    static void useShippedResources() {
        stage::FileUtils& files = stage::FileUtils::getInstance();
        files.setResourceRoot(stage::gameResourcesFolder());
        files.setSearchPaths({"", "Resources-gen", "Resources-gen/scenes", "Resources-gen/fonts",
                              "Resources-main", "Resources-main/iphonehd"});
        files.setResolutionOrder({"iphonehd", "resources-iphonehd"});
    }

    static void useLanguage(kartoval::Language language) {
        kartoval::LanguageSwitcher::getInstance().changeLanguage(language);
    }

    // The first node of class T in the running scene, or null.
    template <typename T>
    static T* find() {
        T* found = nullptr;
        ux::doRecursively(director().getRunningScene(), [&found](stage::Node* node) {
            if (!found) {
                found = dynamic_cast<T*>(node);
            }
        });
        return found;
    }

    template <typename T>
    static int count() {
        int n = 0;
        ux::doRecursively(director().getRunningScene(),
                          [&n](stage::Node* node) { n += dynamic_cast<T*>(node) != nullptr; });
        return n;
    }

    static ux::dialog::Dialog* topDialog() {
        ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
        return tree ? tree->getTopDialog() : nullptr;
    }

    // A tap at a pixel of the frame (origin top left).
    static void tapAt(stage::Vec2 pixel) {
        director().handleTouch(stage::TouchPhase::Began, 0, pixel);
        director().handleTouch(stage::TouchPhase::Ended, 0, pixel);
    }

    static void pressBackKey() {
        director().handleKey(stage::KeyCode::Back, true);
        director().handleKey(stage::KeyCode::Back, false);
    }

    bool leftTheApp() const {
        return !javaSide->callsTo("Platform").empty() &&
               javaSide->callsTo("Platform").back().method == "finishActivity";
    }

    // Where the PNGs people look at go: the build's snapshot folder.
    static std::filesystem::path snapshotPath(const std::string& name) {
        std::filesystem::create_directories(THIRTEEN_SNAPSHOT_DIR);
        return std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / name;
    }

    stage::RefPtr<stage::Image> draw() {
        director().runFrame(Frame);
        return view_->captureFrame();
    }

    stage::Scene* scene = nullptr;
    std::shared_ptr<stage::DesktopJavaSide> javaSide;
    stage::AudioRecorder audio;
    std::vector<std::string> screens;

private:
    stage::RefPtr<stage::OffscreenView> view_;
    std::string writable_;
    std::map<std::string, std::string> values_;
    ux::DataHandler stored_{0};
};

} // namespace dialogtest
