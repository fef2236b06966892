#pragma once

// The home side on a headless 480 x 320 window of the 1x art package, with
// the shipped texts and sheets, a virtual wall clock, an ad service whose
// rewarded video answers when the test says, and a recorded table opener.

#include "UXData.h"
#include "UXDialog.h"
#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "app/AppShell.h"
#include "app/HeadlessDriver.h"
#include "common/AppRateManager.h"
#include "common/WallClock.h"
#include "components/DataIds.h"
#include "components/Preferences.h"
#include "dialogs/DialogsFixture.h"
#include "interfaces/SceneBase.h"
#include "interfaces/home-scene/HomeScene.h"
#include "interfaces/home-scene/TableEntry.h"
#include "services/NullAds.h"
#include "services/ServiceLocator.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace hometest {

// Banner calls counted; the rewarded video held until `answer`.
class FakeAds : public kartoval::NullAds {
public:
    void showBannerAd() override { ++bannersShown; bannerVisible = true; }
    void hideBannerAd() override { ++bannersHidden; bannerVisible = false; }
    bool hasRewardedVideo() const override { return hasVideo; }
    void showRewardedVideo(std::function<void(bool)> callback) override {
        pending = std::move(callback);
    }
    void answer(bool rewarded) {
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback) {
            callback(rewarded);
        }
    }

    bool hasVideo = false;
    bool bannerVisible = false;
    int bannersShown = 0;
    int bannersHidden = 0;
    std::function<void(bool)> pending;
};

struct OpenedTable {
    bool newGame;
    engine::thirteen::PointMode mode;
};

class HomeTest : public gametest::DialogsTest {
protected:
    static constexpr long long Start = 1'800'000'000;

    void SetUp() override {
        gametest::DialogsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kartoval::AppShell::loadSpriteSheets();
        if (!kartoval::AppRateManager::getInstance().isInitialized()) {
            kartoval::AppRateManager::getInstance().initialize("1.0");
        }
        now = Start;
        kartoval::WallClock::setSource([this] { return now; });
        auto fake = std::make_unique<FakeAds>();
        ads = fake.get();
        kartoval::ServiceLocator::registerAdsAdmob(std::move(fake));
        kartoval::SceneBase::resetConsoleEnabled();
        kartoval::HomeScene::resetFirstEntry();
        kartoval::HomeScene::setPreferences(store.get());
        kartoval::setTableOpener([this](bool newGame, engine::thirteen::PointMode mode) {
            tables.push_back({newGame, mode});
        });
    }

    void TearDown() override {
        kartoval::setTableOpener(nullptr);
        kartoval::HomeScene::setPreferences(nullptr);
        kartoval::WallClock::setSource(nullptr);
        gametest::DialogsTest::TearDown();
        kartoval::ServiceLocator::deregisterAds();
    }

    // The home scene running, its fade over; null when it did not load.
    kartoval::HomeScene* enterHome() {
        stage::Scene* scene = kartoval::HomeScene::readScene();
        if (!scene) {
            return nullptr;
        }
        home = dynamic_cast<kartoval::HomeScene*>(scene->getChildren().front());
        stage::Director::getInstance().replaceScene(scene);
        runFrames(3);
        return home;
    }

    // A new launch over a save file that does not read (and no file before
    // it), which the home scene is to tell of; the damaged file lost the
    // language, which is set again.
    void launchOverADamagedFile(kartoval::Language language) {
        store->waitForWrites(); // the files are the test's from here on
        const std::string path = folder + kartoval::Preferences::SaveFileName;
        std::filesystem::remove(path + ".previous");
        std::ofstream(path) << "damaged";
        launch();
        kartoval::HomeScene::setPreferences(store.get());
        switcher().changeLanguage(language);
    }

    static long long money() { return ux::get<kartoval::data::MoneyInfo>(0u); }
    static void setMoney(long long chips) { ux::set<kartoval::data::MoneyInfo>(chips, 0u); }

    static ux::dialog::Dialog* topDialog() {
        ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
        return tree ? tree->getTopDialog() : nullptr;
    }
    template <typename T>
    static T* topDialogAs() {
        return dynamic_cast<T*>(topDialog());
    }
    // Closes every open dialog.
    static void closeDialogs() {
        while (ux::dialog::Dialog* dialog = topDialog()) {
            dialog->hide();
            runFrames(30);
        }
    }

    long long now = Start;
    FakeAds* ads = nullptr;
    std::vector<OpenedTable> tables;
    kartoval::HomeScene* home = nullptr;
};

// The home scene entered, its first dialogs closed.
class AtHome : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(enterHome());
        closeDialogs();
    }
};

} // namespace hometest
