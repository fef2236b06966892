// The drop-down menu read from its shipped scene file, stepped frame by
// frame at 60 frames a second (a show or hide takes three): its one dim
// layer and one outside-touch listener across repeated entries, presses
// during each sequence, the outside tap, the banner, and every entry.

#include "UXButton.h"
#include "components/BuildKeys.h"
#include "dialogs/MenusFixture.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Sprite.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using gametest::Strings;
using kartoval::ExpandedMenu;

const Strings kClick{"button_click.mp3"};

class ExpandedMenuTest : public gametest::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kartoval::ServiceLocator::registerAdsAdmob(
            std::make_unique<gametest::BannerJournal>("admob", &banners));
        kartoval::ServiceLocator::registerAdsUnity(
            std::make_unique<gametest::BannerJournal>("unity", &banners));
        host = stage::Node::create();
        stage->scene()->addChild(host);
        below = stage::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            ++touchesBelow;
            return true;
        };
        stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            below.get(), host);
        menu = ExpandedMenu::createNode();
        ASSERT_TRUE(menu);
        menu->setPosition({470, 290});
        host->addChild(menu.get(), 5);
        runFrames(5);
        recorder->clear();
    }
    void TearDown() override {
        menu.reset();
        kartoval::ServiceLocator::deregisterAds();
        MenusTest::TearDown();
    }

    int dimLayersInHost() const {
        int count = 0;
        for (stage::Node* child : host->getChildren()) {
            count += dynamic_cast<stage::ColorLayer*>(child) != nullptr;
        }
        return count;
    }
    bool dimVisible() const { return menu->getDimLayer() && menu->getDimLayer()->isVisible(); }
    bool listening() const {
        return menu->getTouchListener() && menu->getTouchListener()->isEnabled();
    }
    // The state after the running sequence, if any, has ended.
    void expectOpen() {
        EXPECT_TRUE(menu->isShowed());
        EXPECT_TRUE(dimVisible());
        EXPECT_TRUE(listening());
        EXPECT_FLOAT_EQ(menu->getScaleY(), 1);
    }
    void expectClosed() {
        EXPECT_FALSE(menu->isShowed());
        EXPECT_FALSE(dimVisible());
        EXPECT_FALSE(listening());
        EXPECT_FLOAT_EQ(menu->getScaleY(), 0);
    }
    stage::ui::Widget* entry(const char* name) const {
        return dynamic_cast<stage::ui::Widget*>(menu->getChildByName(name));
    }
    void open() {
        menu->showMenu();
        runFrames(4);
    }

    stage::Node* host = nullptr;
    stage::RefPtr<ExpandedMenu> menu;
    stage::RefPtr<stage::EventListenerTouchOneByOne> below;
    int touchesBelow = 0;
    Strings banners;
};

TEST_F(ExpandedMenuTest, AFreshMenuIsClosedWithItsLayerBehindIt) {
    expectClosed();
    ASSERT_EQ(dimLayersInHost(), 1);
    EXPECT_EQ(menu->getDimLayer()->getParent(), host);
    EXPECT_EQ(menu->getDimLayer()->getLocalZOrder(), 4);
    EXPECT_EQ(menu->getDimLayer()->getOpacity(), ExpandedMenu::DimOpacity);
    EXPECT_FLOAT_EQ(menu->getScaleX(), 1);
}

TEST_F(ExpandedMenuTest, TheShowSteppedFrameByFrame) {
    menu->showMenu();
    runFrames(1);
    EXPECT_TRUE(dimVisible()) << "the layer comes first";
    EXPECT_NEAR(menu->getScaleY(), 1.0f / 3, 1e-3f);
    EXPECT_FALSE(menu->isShowed());
    EXPECT_FALSE(listening());
    runFrames(1);
    EXPECT_NEAR(menu->getScaleY(), 2.0f / 3, 1e-3f);
    EXPECT_FALSE(menu->isShowed());
    runFrames(2);
    expectOpen();
    EXPECT_EQ(menu->getNumberOfRunningActions(), 0u);
}

TEST_F(ExpandedMenuTest, TheHideSteppedFrameByFrame) {
    open();
    menu->hideMenu();
    runFrames(1);
    EXPECT_FALSE(menu->isShowed()) << "closed from the first step";
    EXPECT_FALSE(listening());
    EXPECT_NEAR(menu->getScaleY(), 2.0f / 3, 1e-3f);
    EXPECT_TRUE(dimVisible()) << "the layer goes last";
    runFrames(3);
    expectClosed();
}

// While the menu grows its listener is off: a touch outside reaches what
// lies below, and the host's second tap on its menu button (isShowed is
// still false) restarts the show instead of running a second one.
TEST_F(ExpandedMenuTest, APressDuringTheShow) {
    menu->showMenu();
    runFrames(1);
    gametest::tapAt({50, 50});
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_TRUE(playedEffects().empty());
    ASSERT_FALSE(menu->isShowed());
    menu->showMenu();
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
    runFrames(1);
    menu->showMenu();
    runFrames(4);
    expectOpen();
    EXPECT_EQ(dimLayersInHost(), 1);

    // Open, the listener takes the touch from the nodes below.
    gametest::tapAt({50, 50});
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_EQ(playedEffects(), kClick);
    runFrames(4);
    expectClosed();
}

TEST_F(ExpandedMenuTest, AHideDuringTheShowAndAShowDuringTheHideReplaceIt) {
    menu->showMenu();
    runFrames(1);
    menu->hideMenu();
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
    runFrames(4);
    expectClosed();

    open();
    menu->hideMenu();
    runFrames(1);
    menu->showMenu();
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
    runFrames(4);
    expectOpen();

    // Any run of presses ends in the state of the last one.
    for (int i = 0; i < 6; ++i) {
        (i % 2 == 0 ? menu->hideMenu() : menu->showMenu());
        runFrames(1);
    }
    menu->hideMenu();
    runFrames(4);
    expectClosed();
}

TEST_F(ExpandedMenuTest, RepeatedEntriesKeepOneLayerAndOneListener) {
    stage::EventListenerTouchOneByOne* listener = menu->getTouchListener();
    ASSERT_NE(listener, nullptr);
    const uint32_t references = listener->getReferenceCount();
    for (int i = 0; i < 5; ++i) {
        menu->removeFromParentAndCleanup(false);
        runFrames(1);
        host->addChild(menu.get(), 5);
        runFrames(4);
        EXPECT_EQ(dimLayersInHost(), 1) << "entry " << i;
        EXPECT_EQ(menu->getTouchListener(), listener);
        EXPECT_EQ(listener->getReferenceCount(), references) << "registered again";
        expectClosed();
    }
    // Open and then taken away, it leaves no dark layer behind.
    open();
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(dimVisible());
    // Put under another host, the layer moves along.
    stage::Node* other = stage::Node::create();
    stage->scene()->addChild(other);
    other->addChild(menu.get(), 2);
    runFrames(4);
    EXPECT_EQ(menu->getDimLayer()->getParent(), other);
    EXPECT_EQ(menu->getDimLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(dimLayersInHost(), 0);
    open();
    expectOpen();
}

TEST_F(ExpandedMenuTest, AnOutsidePressWhileASequenceRunsOnlyClicks) {
    open();
    menu->hideMenu();
    menu->onButtonOutsidePressed();
    EXPECT_EQ(playedEffects(), kClick);
    runFrames(4);
    expectClosed();
    EXPECT_TRUE(banners.empty());
}

TEST_F(ExpandedMenuTest, TheOutsideTapShowsTheFirstBannerOnlyWhenAsked) {
    open();
    gametest::tapAt({50, 50});
    runFrames(4);
    expectClosed();
    EXPECT_TRUE(banners.empty()) << "the table's menu restores no banner";

    menu->restoresBanner_ = true;
    open();
    gametest::tapAt({50, 50});
    runFrames(4);
    expectClosed();
    EXPECT_EQ(banners, Strings{"admob show banner"});
}

TEST_F(ExpandedMenuTest, TheSettingsEntryHidesEveryBannerUntilTheDialogCloses) {
    menu->restoresBanner_ = true;
    open();
    gametest::click(entry("settingsButton"));
    EXPECT_EQ(playedEffects(), kClick);
    runFrames(30);
    EXPECT_EQ(openDialogs(), 1u);
    EXPECT_EQ(banners, (Strings{"admob hide banner", "unity hide banner"}));
    pressBack();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    // The dialog paused the scene under it; the menu has closed since.
    expectClosed();
    EXPECT_EQ(banners, (Strings{"admob hide banner", "unity hide banner", "admob show banner"}));
}

TEST_F(ExpandedMenuTest, TheEntriesWithoutALink) {
    open();
    gametest::click(entry("achievementsButton"));
    EXPECT_TRUE(playedEffects().empty()) << "the achievements entry makes no sound";
    gametest::click(entry("helpButton"));
    EXPECT_EQ(playedEffects(), kClick);
    gametest::click(entry("leaderboardButton"));
    EXPECT_EQ(playedEffects(), Strings(2, "button_click.mp3"));
    EXPECT_EQ(journal, Strings{"event Expand/Leaderboard button//-1"});
    runFrames(4);
    expectOpen();
}

// The fan-page and rating links open after the delay, while the menu
// closes; the more-games link is empty and opens nothing; an address that
// is not a web page is refused. Each case leaves a log line.
TEST_F(ExpandedMenuTest, TheLinkEntries) {
    const kartoval::BuildLinks& links = kartoval::getBuildLinks();
    struct Case {
        const char* button;
        std::string url;
    };
    for (const Case& c :
         {Case{"fanPageButton", links.fanPage}, Case{"ratingButton", links.rating}}) {
        open();
        stage::LogCapture log;
        gametest::click(entry(c.button));
        runFrames(1);
        EXPECT_FALSE(menu->isShowed()) << c.button;
        runFrames(3);
        expectClosed();
        EXPECT_FALSE(log.contains(c.url)) << c.button << " opened before the delay";
        runFrames(4);
        EXPECT_TRUE(log.contains("open URL " + c.url)) << c.button;
    }
    EXPECT_TRUE(links.moreGames.empty());
    open();
    stage::LogCapture log;
    gametest::click(entry("moreGamesButton"));
    runFrames(10);
    expectClosed();
    EXPECT_TRUE(log.contains("more-games entry has no link"));
    EXPECT_FALSE(log.contains("open URL"));
    EXPECT_FALSE(log.contains("refused"));

    log.clear();
    open();
    menu->openLink("test", "javascript:alert(1)");
    runFrames(10);
    expectClosed();
    EXPECT_TRUE(log.contains("refused to open"));
    EXPECT_FALSE(log.contains("open URL"));
    EXPECT_EQ(playedEffects(), Strings(3, "button_click.mp3"));
}

} // namespace

namespace {

using resourcetest::meanIn;

// The open menu over the table, drawn for people to look at
// ($THIRTEEN_SNAPSHOT_DIR/home/expanded-menu-en.png): the layer darkens the
// table beside it, and the panel with its seven rows hangs from the
// menu's top right corner.
TEST_F(ExpandedMenuTest, DrawnOpenOverTheTable) {
    switcher().changeLanguage(kartoval::Language::English);
    stage::Sprite* table = stage::Sprite::create("background-0.jpg");
    ASSERT_NE(table, nullptr);
    table->setPosition({240, 160});
    host->addChild(table, -10);
    const auto bare = stage->draw();
    ASSERT_TRUE(bare);
    const stage::Color4B felt = meanIn(*bare, 1, {20, 20, 30, 30});
    open();
    const auto frame = stage->draw();
    ASSERT_TRUE(frame);
    const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "home";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame->saveToFile((folder / "expanded-menu-en.png").string()));

    const stage::Color4B shaded = meanIn(*frame, 1, {20, 20, 30, 30});
    EXPECT_NEAR(shaded.g, felt.g * 155 / 255, 3);
    // The menu spans x 310 to 470 below y 290; beside it, the felt.
    const stage::Rect panel{312, 290 - 236 + 2, 156, 232};
    EXPECT_EQ(stage::Rect(menu->getBoundingBox().origin, menu->getBoundingBox().size).origin,
              stage::Vec2(310, 54));
    const stage::Color4B inside = meanIn(*frame, 1, panel);
    EXPECT_GT(std::abs(inside.g - shaded.g) + std::abs(inside.b - shaded.b), 20)
        << "the panel does not stand out from the shaded table";
}

} // namespace
