// The table's mended faults, each through the real scene: continue waits on
// an ad callback that may come twice or after the table has gone; the
// fast-play button changes the speed and a whole-state event puts speed and
// ranking back from the state; a developer undo from game over gives the
// hand back to the user's touches; a whole state of a game the user won asks
// for no rating; an avatar chosen in the settings shows when the dialog
// closes.

#include "StateTestSupport.hpp"
#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "common/AppRateDialog.h"
#include "common/AppRateManager.h"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "services/NullAds.h"
#include "stage/render/Sprite.h"
#include "table/GameTableFixture.h"

#include <functional>
#include <memory>

namespace {

using engine::thirteen::PointMode;
using kartoval::GameScene;

// An ad network that always has an interstitial and keeps its callback.
class HeldInterstitial : public kartoval::NullAds {
public:
    explicit HeldInterstitial(std::function<void()>* held) : held_(held) {}
    bool hasInterstitialAd() const override { return true; }
    void showInterstitialAd(std::function<void()> callback) override { *held_ = std::move(callback); }

private:
    std::function<void()>* held_;
};

class TableFaults : public tabletest::GameTableTest {
protected:
    void TearDown() override {
        kartoval::ServiceLocator::deregisterAds();
        GameTableTest::TearDown();
    }
    int deals() const { return ux::get<kartoval::data::DealsStartedInfo>(); }
};

TEST_F(TableFaults, ContinueRestartsOnceWhateverTheAdCallbackDoes) {
    std::function<void()> held;
    kartoval::ServiceLocator::registerAdsAdmob(std::make_unique<HeldInterstitial>(&held));
    ux::set<kartoval::data::MoneyInfo>(1000000, 0u);
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(playOut(table));
    ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 120));
    const auto events = [] {
        return engine::core::ControllerManager::getInstance().getEventDispatcher()->getNextEvent() != nullptr;
    };
    table->onContinueButtonPressed();
    EXPECT_FALSE(table->getContinueButton()->isVisible());
    ASSERT_TRUE(held);
    // A second press while the ad shows does nothing.
    table->onContinueButtonPressed();
    frame();
    EXPECT_TRUE(controller()->getCurrentState().isOver()) << "no restart before the ad ends";
    held();
    EXPECT_TRUE(table->getControlPanel()->isDealing());
    ASSERT_TRUE(stepUntil([&] { return !table->getControlPanel()->isDealing() && events(); }, 600));
    const std::string hands = std::to_string(controller()->getCurrentState().getCollection(0).getMask());
    // The same callback again is ignored: no second deal.
    held();
    EXPECT_FALSE(table->getControlPanel()->isDealing());
    EXPECT_EQ(std::to_string(controller()->getCurrentState().getCollection(0).getMask()), hands);
}

TEST_F(TableFaults, AnAdCallbackAfterTheTableHasGoneDoesNothing) {
    std::function<void()> held;
    kartoval::ServiceLocator::registerAdsAdmob(std::make_unique<HeldInterstitial>(&held));
    ux::set<kartoval::data::MoneyInfo>(1000000, 0u);
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(playOut(table));
    ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 120));
    table->onContinueButtonPressed();
    ASSERT_TRUE(held);
    GameScene::setHomeOpener([] { stage::Director::getInstance().replaceScene(stage::Scene::create()); });
    table->onBackButtonPressed();
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(engine::core::ControllerManager::getInstance().getController(), nullptr);
    held(); // the table is gone: nothing runs, nothing crashes
    EXPECT_EQ(engine::core::ControllerManager::getInstance().getController(), nullptr);
}

TEST_F(TableFaults, FastPlayAndTheWholeStateSetTheSpeed) {
    GameScene* table = openDealt(true, PointMode::Score);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(dealPlayable(table));
    kartoval::ControlPanel* panel = table->getControlPanel();
    const auto normal = panel->getWaitingDuration();
    table->getFastPlayButton()->setVisible(true);
    table->onFastPlayButtonPressed();
    EXPECT_FALSE(table->getFastPlayButton()->isVisible());
    EXPECT_LT(panel->getWaitingDuration(), normal);
    // A refresh puts both back from the state: while the user still plays,
    // normal speed and no ranking; once the user is out (a deal can end at
    // once with an instant win), fast play and the user's ranking.
    controller()->refresh();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const auto& state = controller()->getCurrentState();
    if (!state.isOver() && state.isFinished(0)) {
        EXPECT_LT(panel->getWaitingDuration(), normal);
        EXPECT_EQ(table->getUserRanking(), static_cast<unsigned>(state.getRanking(0)));
    } else {
        EXPECT_EQ(panel->getWaitingDuration(), normal);
        EXPECT_EQ(table->getUserRanking(), GameScene::NotFinished);
        EXPECT_TRUE(table->getSortButton()->isVisible());
    }
}

TEST_F(TableFaults, AWholeStateAfterGameOverGivesTheHandBack) {
    GameScene* table = openDealt(true, PointMode::Score);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(dealPlayable(table));
    ASSERT_TRUE(stepUntil([&] { return table->getUserPlayer()->isRegistered(); }, 60));
    auto* user = table->getUserPlayer();
    ASSERT_TRUE(user->isRegistered());
    auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
    // Game over takes the hand from the user; the developer's undo (a
    // whole-state event of a game that goes on) gives it back.
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::GameOverEvent>());
    EXPECT_FALSE(user->isTouchEnabled());
    ASSERT_FALSE(controller()->getCurrentState().isOver());
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::RefreshEvent>(
        controller()->getCurrentState()));
    EXPECT_TRUE(user->isTouchEnabled());
    EXPECT_FALSE(table->getContinueButton()->isVisible());
}

ux::dialog::Dialog* topDialog() {
    ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
    return tree ? tree->getTopDialog() : nullptr;
}

TEST_F(TableFaults, AWholeStateOfAGameTheUserWonAsksForNoRating) {
    namespace data = kartoval::data;
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(dealPlayable(table));
    // The prompt may come: the third launch, long after the version's first.
    ux::set<data::LaunchesSinceVersionChangeInfo>(3u);
    ux::set<kartoval::AppRateInfo>(kartoval::AppRate::None);
    ux::set<data::RatingReferenceTimeInfo>(0LL);
    ASSERT_TRUE(kartoval::AppRateManager::getInstance().canShow());
    auto won = test::position(PointMode::CountCard, {"3s", "4s 5s", "6s 7s", "8s 9s"});
    won.applyAction(test::play("3s"));
    ASSERT_TRUE(won.isOver());
    ASSERT_EQ(won.getRanking(0), engine::thirteen::PlayerRanking::First);
    auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
    // An undo, a refresh or a load of that game shows it again, and no prompt.
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::RefreshEvent>(won));
    frame();
    EXPECT_EQ(dynamic_cast<kartoval::AppRateDialog*>(topDialog()), nullptr);
    EXPECT_TRUE(table->getLuckyStarButton()->isVisible()) << "the game over is shown";
    // The game over right after the user's first place asks.
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::FinishedEvent>(
        0u, engine::thirteen::PlayerRanking::First, engine::thirteen::InstantWin::None,
        engine::core::CardCollection()));
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::GameOverEvent>());
    frame();
    EXPECT_NE(dynamic_cast<kartoval::AppRateDialog*>(topDialog()), nullptr);
}

TEST_F(TableFaults, AnAvatarChosenInTheSettingsShowsWhenTheDialogCloses) {
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(dealPlayable(table)); // a deal won at once gives the user's seat back
    auto* user = table->getUserPlayer();
    ASSERT_TRUE(stepUntil([&] { return user->isRegistered(); }, 60));
    const unsigned chosen = (ux::get<kartoval::data::AvatarInfo>() + 3) % 6;
    table->onSettingButtonPressed();
    auto* settings = dynamic_cast<kartoval::SettingsDialog*>(topDialog());
    ASSERT_NE(settings, nullptr);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    tap(centreOf(settings->getChangeAvatarButton(chosen)));
    ASSERT_EQ(ux::get<kartoval::data::AvatarInfo>(), chosen);
    settings->hide();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    ASSERT_EQ(topDialog(), nullptr);
    const kartoval::PlayerProfile& profile = kartoval::PlayerProfile::AllProfiles[chosen];
    ASSERT_NE(user->getProfile(), nullptr);
    EXPECT_EQ(user->getProfile()->getIndex(), profile.getIndex());
    // A sprite hands out a new frame of what it shows: texture and rectangle.
    const stage::SpriteFrame* expected =
        stage::SpriteFrameCache::getInstance().getSpriteFrameByName(profile.getSpriteFrameName());
    const stage::RefPtr<stage::SpriteFrame> shown(
        user->getAvatarSprite()->getPicture()->getSpriteFrame());
    ASSERT_TRUE(expected && shown);
    EXPECT_EQ(shown->getTexture(), expected->getTexture());
    EXPECT_EQ(shown->getRectInPixels(), expected->getRectInPixels());
}

} // namespace
