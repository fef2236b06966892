// The table's nodes read from their scene files: the avatar's names and
// chips, the ranking board's order and texts, and a computer seat's floating
// points, whose template outlives the labels cloned from it.

#include "TableFixture.h"

#include "adapter/PlayerProfile.h"
#include "common/LanguageSwitcher.h"
#include "common/Money.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFiles.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "interfaces/game-scene/nodes/RankingBoard.h"
#include "interfaces/game-scene/nodes/RankingRow.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/ui/Text.h"
#include "UXNodeUtils.h"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"

#include <gtest/gtest.h>

namespace {

using engine::thirteen::PointMode;
using kartoval::AvatarSprite;
using kartoval::PlayerProfile;
using kartoval::RankingBoard;
using kartoval::RankingRow;

// Reads table nodes from their scene files through the game scene's loader library, calls them
// directly and checks what they then show. A test that needs a node gets it from read, which also
// adds it to the fixture's scene. Expected names come from the language dictionary and expected
// chips from the money formatter, so they follow the current language and format.
class TableNodes : public tabletest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Needed before a test calls textOf, which looks its keys up in this dictionary.
        kartoval::LanguageSwitcher::getInstance().loadDictionary();
    }
    // The point mode selects the loader library. A null result is returned without being added to
    // the scene, so callers assert on it before the first use.
    template <typename T>
    T* read(const std::string& path, PointMode mode = PointMode::Score) {
        T* node = kartoval::readSceneFileAs<T>(kartoval::GameScene::createLoaderLibrary(mode), path);
        if (node) {
            scene()->addChild(node);
        }
        return node;
    }
    static std::string textOf(const std::string& key) {
        auto& switcher = kartoval::LanguageSwitcher::getInstance();
        return switcher.getText(switcher.getCurrentLanguage(), key);
    }
};

TEST_F(TableNodes, AvatarShowsTheNameKeyAndHidesItsBorder) {
    AvatarSprite* avatar = read<AvatarSprite>(AvatarSprite::SceneFile);
    ASSERT_NE(avatar, nullptr);
    EXPECT_FALSE(avatar->isBorderShown());
    struct Case {
        PlayerProfile profile;
        const char* key;
    };
    // A bare enum value converts to a profile with no name given. The third profile has a name of
    // its own and is expected to show the text under the key "null".
    const Case cases[] = {{PlayerProfile(PlayerProfile::Player1, ""), "player_name_me"},
                          {PlayerProfile::Player6, "player_name_5"},
                          {PlayerProfile(PlayerProfile::Player2, "Somebody"), "null"}};
    for (const Case& each : cases) {
        avatar->setProfile(each.profile);
        EXPECT_EQ(avatar->getNameLabel()->getText(), textOf(each.key)) << each.key;
        EXPECT_TRUE(avatar->getNameLabel()->isVisible());
    }
    avatar->showBorder();
    EXPECT_TRUE(avatar->isBorderShown());
    // Without "has_money" the chips change nothing.
    avatar->setMoney(123456);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "");
}

TEST_F(TableNodes, AvatarWithMoneyFitsItsPanelToTheChips) {
    // The computer seat's chip avatar is the file with "has_money" set.
    auto* seat = read<kartoval::AiPlayer>(kartoval::AiPlayer::sceneFileOf(1), PointMode::CountCard);
    ASSERT_NE(seat, nullptr);
    AvatarSprite* avatar = seat->getAvatarSprite();
    ASSERT_TRUE(avatar->hasMoney());
    avatar->setMoney(1500);
    // The baseline for 1500: the nine-digit amount must exceed it and a return to 1500 must
    // restore it, so a panel that only grows fails.
    const float small = avatar->getMoneyLayer()->getContentSize().width;
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), kartoval::formatMoney(1500, false));
    avatar->setMoney(123456789);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), kartoval::formatMoney(123456789, false));
    EXPECT_GT(avatar->getMoneyLayer()->getContentSize().width, small);
    avatar->setMoney(1500);
    EXPECT_FLOAT_EQ(avatar->getMoneyLayer()->getContentSize().width, small);
}

TEST_F(TableNodes, RankingOrderAndChangeTexts) {
    // Totals (5, 5, 2, 8): seat 3, then seats 0 and 1 (the lower first), then 2.
    const auto ranks = RankingBoard::ranksOf({5, 5, 2, 8});
    // Indexed by seat, with ranks from 0: seat 3 with 8 points gets 0, seats 0 and 1 get 1 and 2,
    // seat 2 gets 3. A list of seats in order would read 3, 0, 1, 2.
    EXPECT_EQ(ranks, (std::array<unsigned, 4>{1, 2, 3, 0}));
    struct Case {
        float change;
        const char* text;
    };
    for (const Case& each : {Case{3, "+3"}, Case{-2, "-2"}, Case{0, "\u00b10"},
                             Case{0.5f, "\u00b10.5"}, Case{-1.5f, "-1.5"}, Case{-3, "-3"}}) {
        EXPECT_EQ(RankingRow::formatChange(each.change), each.text) << each.change;
    }
}

TEST_F(TableNodes, RankingBoardMovesItsRowsWithoutPilingUpMoves) {
    RankingBoard* board = read<RankingBoard>(RankingBoard::SceneFile);
    ASSERT_NE(board, nullptr);
    std::array<RankingRow*, 4> rows{};
    for (unsigned i = 0; i < 4; ++i) {
        rows[i] = dynamic_cast<RankingRow*>(board->getRow(i));
        ASSERT_NE(rows[i], nullptr);
        rows[i]->setPlayerIndex(i);
        EXPECT_EQ(rows[i]->getBackgroundSprite()->isVisible(), i == 0) << "row " << i;
    }
    EXPECT_THROW(board->getRow(4), std::out_of_range);
    for (int update = 0; update < 5; ++update) {
        // No frame runs between the five updates, so a move begun by one is still pending at the
        // next and has to be replaced, or the row would hold two actions.
        board->updatePoints({5, 5, 2, 8}, {0, 0, 0, 0});
        for (RankingRow* row : rows) {
            EXPECT_LE(row->getNumberOfRunningActions(), 1u);
        }
    }
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    // Each rank stands 18 lower than the one before: ranks 1, 2, 3, 0 for seats 0 to 3 give -18,
    // -36, -54 and 0.
    const float expected[] = {-18, -36, -54, 0};
    for (unsigned seat = 0; seat < 4; ++seat) {
        EXPECT_FLOAT_EQ(rows[seat]->getPosition().y, expected[seat]) << "seat " << seat;
    }
    rows[0]->updatePoints(-3, -3, false);
    EXPECT_EQ(rows[0]->getChangedPointsLabel()->getString(), "-3");
    EXPECT_EQ(rows[0]->getTotalPointsLabel()->getString(), "-3");
}

TEST_F(TableNodes, PointsLabelsComeAndGoButTheTemplateStays) {
    auto* seat = read<kartoval::AiPlayer>(kartoval::AiPlayer::sceneFileOf(2), PointMode::CountCard);
    ASSERT_NE(seat, nullptr);
    kartoval::PointsLabel* original = seat->getPointsLabelTemplate();
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(original->isVisible());
    // Labels are counted by name at whatever depth below the seat, so the count does not depend on
    // their parent.
    const auto labels = [seat] {
        int count = 0;
        ux::doRecursively(seat, [&count](stage::Node* node) {
            count += node->getName() == kartoval::AiPlayer::PointsLabelName;
        });
        return count;
    };
    seat->showChangedPoints(0, true);
    EXPECT_EQ(labels(), 0);
    // The second amount must not replace the first: both labels stand until the next deal clears
    // them.
    seat->showChangedPoints(-2500, false);
    seat->showChangedPoints(4000, false);
    EXPECT_EQ(labels(), 2);
    seat->onDealingCardStarted();
    EXPECT_EQ(labels(), 0);
    // The deal must leave the template in place, because the next amount is cloned from it.
    EXPECT_EQ(seat->getPointsLabelTemplate(), original);
    EXPECT_NE(original->getParent(), nullptr);
    seat->showChangedPoints(700, false);
    EXPECT_EQ(labels(), 1);
}

} // namespace

namespace {

TEST_F(TableNodes, TheBottomSeatForgetsItsFrozenLookAtEveryDeal) {
    // The seat-0 node stands hidden behind the user with only its finish
    // listener, so the deal itself resets it.
    auto* seat = read<kartoval::AiPlayer>(kartoval::AiPlayer::sceneFileOf(0), PointMode::Score);
    ASSERT_NE(seat, nullptr);
    seat->registerFinishListener();
    seat->registerFinishListener(); // once, however often asked
    const engine::core::CardCollection hand(engine::core::Card(3), engine::core::Card(7));
    auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
    // The first argument is the seat, 0 like the scene file read above. No frame follows, so the
    // frozen look must be set within the dispatch.
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::FinishedEvent>(
        0u, engine::thirteen::PlayerRanking::Frozen, engine::thirteen::InstantWin::None, hand));
    EXPECT_TRUE(seat->isFrozen());
    EXPECT_TRUE(seat->getFinishingAnimation()->isVisible());
    seat->onDealingCardStarted();
    EXPECT_FALSE(seat->isFrozen());
    EXPECT_FALSE(seat->getFinishingAnimation()->isVisible());
    // The dispatcher is reached through a singleton, not owned by this test, so the seat's
    // listener is taken off before the node goes.
    seat->unregisterEvents();
}

} // namespace
