// The home scene's controls as a player meets them at 960 x 640: tapped where
// they are drawn, the menu opens inside the window above every button, and
// the buttons and menu entries that do nothing here but report to analytics
// (shop, leaderboard, more chips; the menu's leaderboard, achievements, help,
// and more games without a link in this build) are greyed and take no touch,
// while free chips runs the rewarded video. Frames are written to
// $THIRTEEN_SNAPSHOT_DIR/home/controls-*.png.

#include "HomeFixture.h"
#include "common/InfoDialog.h"
#include "dialogs/MenusFixture.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "resources/NodeGeometry.h"
#include "stage/ui/Button.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using resourcetest::drawnOver;
using resourcetest::isShown;
using resourcetest::worldRect;

class HomeControls : public hometest::HomeTest {
protected:
    const resourcetest::Package& artPackage() const override {
        return resourcetest::packages().front();
    }

    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kartoval::ServiceLocator::registerAnalytics(
            std::make_unique<gametest::AnalyticsJournal>(&journal));
        ASSERT_TRUE(enterHome());
        closeDialogs();
        runFrames(30);
        recorder->clear();
        journal.clear();
    }
    void TearDown() override {
        kartoval::ServiceLocator::deregisterAnalytics();
        HomeTest::TearDown();
    }

    // A tap at the middle of the node as the last frame drew it.
    void tapDrawn(const stage::Node* node) {
        runFrames(1);
        const stage::Vec2 point = gametest::centreOf(node);
        const float scale = stage->contentScale();
        const stage::Vec2 pixel(point.x * scale, (320 - point.y) * scale);
        stage::Director::getInstance().handleTouch(stage::TouchPhase::Began, 1, pixel);
        stage::Director::getInstance().handleTouch(stage::TouchPhase::Ended, 1, pixel);
        runFrames(10);
    }

    stage::RefPtr<stage::Image> snapshot(const std::string& name) {
        auto image = stage->draw();
        EXPECT_TRUE(image && image->getWidth() == 960);
        const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "home";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(image && image->saveToFile((folder / ("controls-" + name + ".png")).string()));
        return image;
    }

    // Greyed: the picture's middle has (almost) no colour of its own.
    bool greyedIn(const stage::Image& image, const stage::Node* node) const {
        const stage::Rect rect = worldRect(node);
        const stage::Rect middle{rect.getMidX() - rect.size.width / 4, rect.getMidY() - 3,
                                 rect.size.width / 2, 6};
        const stage::Color4B c = resourcetest::meanIn(image, stage->contentScale(), middle);
        const int high = std::max({c.r, c.g, c.b});
        const int low = std::min({c.r, c.g, c.b});
        return high - low < 24;
    }

    stage::ui::Widget* homeWidget(const char* name) const {
        return dynamic_cast<stage::ui::Widget*>(findNamed(home, name));
    }
    static stage::Node* findNamed(stage::Node* node, std::string_view name) {
        if (node->getName() == name) {
            return node;
        }
        for (stage::Node* child : node->getChildren()) {
            if (stage::Node* found = findNamed(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    gametest::Strings journal;
};

TEST_F(HomeControls, TheMenuOpensInsideTheWindowAboveEveryButton) {
    tapDrawn(home->getMenuButton());
    kartoval::ExpandedMenu* menu = home->getMenu();
    ASSERT_TRUE(menu->isShowed());
    snapshot("menu-open");
    const stage::Rect rect = worldRect(menu);
    EXPECT_GE(rect.getMinX(), 0);
    EXPECT_GE(rect.getMinY(), 0);
    EXPECT_LE(rect.getMaxX(), 480);
    EXPECT_LE(rect.getMaxY(), 320);
    // It hangs under its button, which it does not cover.
    EXPECT_LE(rect.getMaxY(), worldRect(home->getMenuButton()).getMinY());
    for (const stage::Node* over : drawnOver(menu)) {
        ADD_FAILURE() << "\"" << over->getName() << "\" is drawn over the open menu";
    }
    // Its last entry, once half hidden, answers where it is drawn.
    auto* help = dynamic_cast<stage::ui::Widget*>(menu->getChildByName("helpButton"));
    auto* settings = dynamic_cast<stage::ui::Widget*>(menu->getChildByName("settingsButton"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(isShown(help));
    tapDrawn(settings);
    EXPECT_NE(topDialog(), nullptr) << "the settings";
}

TEST_F(HomeControls, WhatOnlyReportsIsGreyedAndTakesNoTouchWhileFreeChipsRunsTheVideo) {
    const auto image = snapshot("buttons");
    ASSERT_TRUE(image);
    for (const char* name : {"shop", "leaderboard", "bigFreeChip"}) {
        stage::ui::Widget* button = homeWidget(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(isShown(button)) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
        EXPECT_TRUE(greyedIn(*image, button)) << name;
        tapDrawn(button);
        EXPECT_TRUE(playedEffects().empty()) << name;
        EXPECT_TRUE(journal.empty()) << name;
        EXPECT_EQ(topDialog(), nullptr) << name;
    }
    for (const char* name : {"play", "freeChip", "dailyReward"}) {
        EXPECT_FALSE(greyedIn(*image, homeWidget(name))) << name;
    }
    // Without a video to show, free chips says so.
    tapDrawn(homeWidget("freeChip"));
    EXPECT_EQ(journal, gametest::Strings{"event Home scene/Free chip button//-1"});
    EXPECT_NE(topDialogAs<kartoval::InfoDialog>(), nullptr);
}

TEST_F(HomeControls, MenuEntriesWithoutAnEffectAreGreyedAndTheOthersAnswer) {
    tapDrawn(home->getMenuButton());
    kartoval::ExpandedMenu* menu = home->getMenu();
    ASSERT_TRUE(menu->isShowed());
    const auto image = snapshot("menu-entries");
    ASSERT_TRUE(image);
    struct Entry {
        const char* name;
        bool answers;
    };
    const Entry entries[] = {{"settingsButton", true},      {"leaderboardButton", false},
                             {"achievementsButton", false}, {"moreGamesButton", false},
                             {"fanPageButton", true},       {"ratingButton", true},
                             {"helpButton", false}};
    // A greyed entry's text and icon are dimmed: darker than any live one's.
    int darkestLive = 255 * 3;
    int brightestGreyed = 0;
    for (const Entry& entry : entries) {
        auto* button = dynamic_cast<stage::ui::Widget*>(menu->getChildByName(entry.name));
        ASSERT_NE(button, nullptr) << entry.name;
        EXPECT_EQ(button->isEnabled(), entry.answers) << entry.name;
        const stage::Rect rect = worldRect(button);
        const stage::Color4B c = resourcetest::meanIn(
            *image, stage->contentScale(),
            {rect.getMinX() + 4, rect.getMidY() - 6, rect.size.width * 0.6f, 12});
        const int brightness = c.r + c.g + c.b;
        if (entry.answers) {
            darkestLive = std::min(darkestLive, brightness);
        } else {
            brightestGreyed = std::max(brightestGreyed, brightness);
        }
    }
    EXPECT_LT(brightestGreyed + 30, darkestLive);
    // A greyed entry reports nothing: the tap only closes the menu.
    journal.clear();
    tapDrawn(menu->getChildByName("leaderboardButton"));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(menu->isShowed());
}

} // namespace
