#pragma once

// The remote configuration's dialogs over the shipped dialogs' stage (the
// 480 x 320 window of the 1x package, the shipped texts, the preferences
// store, recorded clicks), with an analytics service that notes screens, the
// desktop Java side (which records leaving the app), a fresh picture cache,
// and no answer taken or handled yet.

#include "DialogsFixture.h"
#include "UXBackButtonComponent.h"
#include "UXNodeUtils.h"
#include "config/Config.h"
#include "config/WebService.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "services/NullAnalytics.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/JavaSide.h"
#include "stage/render/Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dialogtest {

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

class GameDialogTest : public gametest::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        scene = stage->scene();
        switcher().changeLanguage(kartoval::Language::Vietnamese);
        javaSide = stage::DesktopJavaSide::install();
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<ScreenNotes>(&screens));
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
    }

    void TearDown() override {
        DialogsTest::TearDown();
        stage::MainThreadQueue::getInstance().clear();
        kartoval::WebService::gI()->reset();
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
        kartoval::ServiceLocator::deregisterAnalytics();
        stage::setJavaSide(nullptr);
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    // The first node of class T in the running scene, or null; how many.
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

    bool leftTheApp() const {
        const auto calls = javaSide->callsTo("Platform");
        return !calls.empty() && calls.back().method == "finishActivity";
    }

    // Where the PNGs people look at go: the dialogs' snapshot folder.
    static std::filesystem::path snapshotPath(const std::string& name) {
        const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
        std::filesystem::create_directories(folder);
        return folder / name;
    }

    stage::Scene* scene = nullptr;
    std::shared_ptr<stage::DesktopJavaSide> javaSide;
    std::vector<std::string> screens;
};

} // namespace dialogtest
