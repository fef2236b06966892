// The table at every moment of a game, as a player sees it at 960 x 640: the
// opening frame, the deal, the user's turn and each computer seat's turn, a
// chop, the end of a played game and of an instant win in each point mode,
// and the end that leaves the user out of chips. At each moment the
// rectangles of every shown part (seats, hands, buttons, banners, the pile)
// are read from the scene graph and must lie inside the window and clear of
// each other; the frame is written to snapshots/table/layout-<moment>.png.

#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "engine/thirteen/StateCommands.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/StatisticsDialog.h"
#include "stage/render/Sprite.h"
#include "table/GameTableFixture.h"
#include "table/TableLayout.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;
using kartoval::AiPlayer;
using kartoval::GameScene;
using tabletest::isShown;
using tabletest::TableLayout;

class TableLayoutTest : public tabletest::GameTableTest {
protected:
    const resourcetest::Package& artPackage() const override {
        return resourcetest::packages().front();
    }

    // A table whose first playable deal is in and whose user holds a hand.
    GameScene* openPlayable(PointMode mode) {
        GameScene* table = openDealt(true, mode);
        if (!table) {
            ADD_FAILURE() << "no deal";
            return nullptr;
        }
        if (!dealPlayable(table)) {
            ADD_FAILURE() << "no playable deal";
            return nullptr;
        }
        if (!stepUntil([&] { return dealt(table) && table->getUserPlayer()->isVisible(); }, 600)) {
            ADD_FAILURE() << "the user's seat did not show";
            return nullptr;
        }
        return table;
    }

    // The computer seats wait 10 ms instead of 400 before their moves.
    static void hurry(GameScene* table) {
        table->getControlPanel()->setSpeedMultiplier(kartoval::ControlPanel::ControlPanelSpeedKey,
                                                     0.025f);
    }

    // Four Twos win seat 1 the deal at once; every seat keeps 13 cards,
    // which the end of the game lays face up.
    static engine::core::ControllerProtocol::Hands instantWinHands() {
        std::vector<unsigned> rest(48);
        std::iota(rest.begin(), rest.end(), 0u);
        std::shuffle(rest.begin(), rest.end(), std::mt19937(7));
        engine::core::ControllerProtocol::Hands hands{};
        const unsigned seats[] = {0, 2, 3};
        for (unsigned i = 0; i < 39; ++i) {
            hands[seats[i / 13]].insert(Card(rest[i]));
        }
        for (unsigned i = 39; i < 48; ++i) {
            hands[1].insert(Card(rest[i]));
        }
        for (unsigned two = 48; two < 52; ++two) {
            hands[1].insert(Card(two));
        }
        return hands;
    }

    // The end of the game with its button (or, in score and casino mode,
    // the lucky star) shown and the pictures settled.
    bool endShown(
        GameScene* table, const std::function<void()>& eachFrame = [] {}) {
        const bool ended = stepUntil(
            [&] {
                eachFrame();
                return gameOverShown() && (table->getContinueButton()->isVisible() ||
                                           table->getGameOverButton()->isVisible() ||
                                           (table->getLuckyStarButton()->isVisible() &&
                                            !table->getUserPlayer()->isVisible()));
            },
            600);
        EXPECT_TRUE(ended) << "no end of the game shown" << gameOverShown()
                           << table->getContinueButton()->isVisible()
                           << table->getGameOverButton()->isVisible()
                           << table->getLuckyStarButton()->isVisible()
                           << table->getUserPlayer()->isVisible()
                           << controller()->getCurrentState().isOver() << controller()->isPaused();
        for (int i = 0; ended && i < 90; ++i) {
            frame();
            eachFrame();
        }
        return ended;
    }

    // The hands are swapped for the instant win as the deal ends, before
    // anyone has played.
    GameScene* instantWin(PointMode mode) {
        GameScene* table = open(true, mode);
        if (!table) {
            return nullptr;
        }
        for (int deal = 0; deal < 4; ++deal) {
            if (!stepUntil([&] { return table->getControlPanel()->isDealing(); }, 600) ||
                !stepUntil([&] { return !table->getControlPanel()->isDealing(); }, 600)) {
                ADD_FAILURE() << "no deal";
                return nullptr;
            }
            if (!controller()->getCurrentState().isOver()) {
                break;
            }
            table->restart();
        }
        // As a command of the game, so that its finishes and the game over
        // go out as events.
        engine::thirteen::command::AssignCollection deal;
        const auto hands = instantWinHands();
        for (unsigned index = 0; index < 4; ++index) {
            deal.setCollection(index, hands[index]);
        }
        controller()->processCommand(deal);
        if (!endShown(table)) {
            return nullptr;
        }
        EXPECT_EQ(controller()->getCurrentState().getRanking(1), PlayerRanking::InstantWinner);
        return table;
    }

    GameScene* playedToTheEnd(PointMode mode) {
        GameScene* table = openPlayable(mode);
        if (!table) {
            return nullptr;
        }
        hurry(table);
        // The seat-0 node stands hidden behind the user from the deal on;
        // when it takes the seat back at the end, its counter shows the
        // cards the user is left with from the first frame it shows, never
        // the deal's thirteen.
        AiPlayer* bottom = seat(table, 0);
        bool counted = false;
        const auto countsWhatIsLeft = [&] {
            if (!controller()->getCurrentState().isOver() || !isShown(bottom) ||
                !isShown(bottom->getCounterLabel())) {
                return;
            }
            counted = true;
            EXPECT_EQ(bottom->getCounterLabel()->getString(),
                      std::to_string(controller()->getCurrentState().getCollection(0).getSize()))
                << "the bottom seat's counter";
        };
        if (!playUntil(table, [&] {
                countsWhatIsLeft();
                return gameOverShown();
            })) {
            ADD_FAILURE() << "the game did not end";
            return nullptr;
        }
        if (!endShown(table, countsWhatIsLeft)) {
            return nullptr;
        }
        EXPECT_TRUE(counted) << "the bottom seat's counter never showed";
        return table;
    }

    // Four sevens chop a Two, as the controller reports a play of seat 2.
    void chop() {
        auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
        const CardCollection two(Card(51));
        const CardCollection sevens(Card(16), Card(17), Card(18), Card(19));
        dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::PlayEvent>(
            2u, two, sevens, CardCollection(Card(2), Card(6), Card(10))));
        for (int i = 0; i < 70; ++i) {
            frame();
        }
    }

    static AiPlayer* seat(GameScene* table, unsigned index) {
        return dynamic_cast<AiPlayer*>(table->getPlayer(index));
    }

    static ux::dialog::Dialog* topDialog() {
        ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
        return tree ? tree->getTopDialog() : nullptr;
    }

    void snapshot(const std::string& moment) {
        const auto image = stage_->draw();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), 960);
        const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "table";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(image->saveToFile((folder / ("layout-" + moment + ".png")).string()));
    }
};

// How a table reaches a moment.
enum class Reach {
    Opening,    // the table fading in, before the deal
    Deal,       // 0.8 s into the deal, cards on their way
    UserTurn,   // the user's turn, one card raised
    SeatTurn,   // a computer seat's turn, its border lit
    Chop,       // four sevens chop a Two
    Played,     // the end of a game the user played by touch
    InstantWin, // the end of a deal that four Twos win at once
    OutOfChips, // an instant win that leaves the user without chips, its last play a chop
};

struct Moment {
    const char* name;
    PointMode mode;
    Reach reach;
    // What the moment must show, so that no fault does not mean nothing shown.
    std::vector<const char*> shown;
    unsigned seat = 0;
};

const Moment moments[] = {
    {"opening", PointMode::CountCard, Reach::Opening, {"menu", "betting", "statistics"}},
    {"deal",
     PointMode::CountCard,
     Reach::Deal,
     {"seat1.pile", "seat2.pile", "seat3.pile", "seat1.counter", "seat1.name", "seat1.chips",
      "seat0.avatar", "stake"}},
    {"user-turn",
     PointMode::CountCard,
     Reach::UserTurn,
     {"user.cards", "user.avatar", "user.name", "user.chips", "user.play", "sort"}},
    {"seat-1-turn", PointMode::CountCard, Reach::SeatTurn, {"seat1.border", "seat1.pile"}, 1},
    {"seat-2-turn", PointMode::CountCard, Reach::SeatTurn, {"seat2.border", "seat2.pile"}, 2},
    {"seat-3-turn", PointMode::CountCard, Reach::SeatTurn, {"seat3.border", "seat3.pile"}, 3},
    {"chop", PointMode::CountCard, Reach::Chop, {"banner.chop", "pile", "user.cards"}},
    {"game-over-count-card",
     PointMode::CountCard,
     Reach::Played,
     {"continue", "seat0.avatar", "seat0.finish", "seat1.finish"}},
    {"game-over-score",
     PointMode::Score,
     Reach::Played,
     {"ranking", "seat0.finish", "luckyStarButton"}},
    {"game-over-casino", PointMode::Casino, Reach::Played, {"seat0.finish", "seat1.finish"}},
    {"instant-win-count-card",
     PointMode::CountCard,
     Reach::InstantWin,
     {"continue", "seat0.cards", "seat1.cards", "seat2.cards", "seat3.cards", "seat1.finish",
      "seat2.finish", "seat0.points", "seat2.points", "seat2.counter", "seat2.chips"}},
    {"instant-win-score",
     PointMode::Score,
     Reach::InstantWin,
     {"ranking", "seat2.cards", "seat1.points", "seat3.finish", "seat3.name"}},
    {"instant-win-casino",
     PointMode::Casino,
     Reach::InstantWin,
     {"seat1.cards", "seat2.cards", "seat1.points"}},
    {"out-of-chips",
     PointMode::CountCard,
     Reach::OutOfChips,
     {"gameOver", "banner.outOfChips", "banner.chop", "seat0.cards", "seat0.chips"}},
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

class EveryMoment : public TableLayoutTest, public ::testing::WithParamInterface<Moment> {
protected:
    GameScene* reach(const Moment& moment) {
        switch (moment.reach) {
        case Reach::Opening: {
            // Late in the fade from black, before the deal begins.
            GameScene* table = open(true, moment.mode);
            for (int i = 0; i < 24 && !table->getControlPanel()->isDealing(); ++i) {
                frame();
            }
            return table->getControlPanel()->isDealing() ? nullptr : table;
        }
        case Reach::Deal: {
            GameScene* table = open(true, moment.mode);
            if (!stepUntil([&] { return table->getControlPanel()->isDealing(); }, 600)) {
                return nullptr;
            }
            for (int i = 0; i < 50; ++i) {
                frame();
            }
            return table;
        }
        case Reach::UserTurn: {
            GameScene* table = openPlayable(moment.mode);
            if (!table || !playUntil(table, [&] { return userToMove(table); })) {
                return nullptr;
            }
            // One card raised, once the hand has stopped moving (its wave at
            // the deal's end, the lift).
            const auto& hand = table->getUserPlayer()->getCardSpriteCollection()->getCardSprites();
            tap(touchPointOf(hand.back()));
            stepUntil(
                [&] {
                    return std::none_of(hand.begin(), hand.end(), [](const auto* card) {
                        return card->getNumberOfRunningActions() > 0;
                    });
                },
                120);
            return table;
        }
        case Reach::SeatTurn: {
            GameScene* table = openPlayable(moment.mode);
            if (!table) {
                return nullptr;
            }
            AiPlayer* node = seat(table, moment.seat);
            const bool turn = playUntil(
                table,
                [&] {
                    return gameOverShown() || (node->getAvatarSprite()->isBorderShown() &&
                                               !engine::core::ControllerManager::getInstance()
                                                    .getEventDispatcher()
                                                    ->getNextEvent());
                },
                6000);
            if (!turn || gameOverShown()) {
                const auto& state = controller()->getCurrentState();
                ADD_FAILURE() << "no turn of seat " << moment.seat << ": next seat "
                              << state.getNextPlayerIndex() << ", over " << state.isOver()
                              << ", paused " << controller()->isPaused() << ", user active "
                              << table->getUserPlayer()->isTurnActive() << ", thinking "
                              << controller()->isThinking() << ", waiting "
                              << controller()->isWaiting() << ", border "
                              << node->getAvatarSprite()->isBorderShown();
                return nullptr;
            }
            return table;
        }
        case Reach::Chop: {
            GameScene* table = openPlayable(moment.mode);
            if (!table || !playUntil(table, [&] { return userToMove(table); })) {
                return nullptr;
            }
            chop();
            return table;
        }
        case Reach::Played:
            return playedToTheEnd(moment.mode);
        case Reach::InstantWin:
            return instantWin(moment.mode);
        case Reach::OutOfChips: {
            ux::set<kartoval::data::MoneyInfo>(0, 0u);
            GameScene* table = instantWin(moment.mode);
            if (table) {
                chop();
            }
            return table;
        }
        }
        return nullptr;
    }
};

TEST_P(EveryMoment, EveryPartInsideTheWindowAndClearOfTheOthers) {
    const Moment& moment = GetParam();
    GameScene* table = reach(moment);
    ASSERT_NE(table, nullptr) << "the table did not reach the moment";
    snapshot(moment.name);
    const TableLayout layout(*table);
    std::string faults;
    for (const std::string& fault : layout.faults({width, height})) {
        faults += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << moment.name << ":" << faults;
    for (const char* name : moment.shown) {
        EXPECT_NE(layout.find(name), nullptr) << name << " is not shown";
    }
    // The lucky star only shows how the game went: a tap on it does nothing.
    if (isShown(table->getLuckyStarButton())) {
        EXPECT_FALSE(table->getLuckyStarButton()->isTouchEnabled());
    }
    for (unsigned index = 0; index < 4; ++index) {
        AiPlayer* node = seat(table, index);
        // No seat shows before it has its face, and no counter before a deal.
        if (moment.reach == Reach::Opening) {
            EXPECT_TRUE(!isShown(node) || node->getProfile()) << "seat " << index;
            EXPECT_FALSE(isShown(node->getCounterBackground())) << "seat " << index;
        }
        // A balance is never shown below zero, whatever a game owes.
        const auto* chips = node->getAvatarSprite()->getMoneyLabel();
        if (isShown(node) && isShown(chips)) {
            EXPECT_NE(chips->getString().rfind('-', 0), 0u) << "seat " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryMoment, ::testing::ValuesIn(moments), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The drop-down menu at the user's turn, opened by a tap on its button where
// it is drawn: it opens rightward under the button in the top left corner,
// fully inside the window and under nothing; a tap outside closes it, and
// the statistics button beside it then opens the statistics; the sort and
// betting buttons and an opponent's avatar answer where they are drawn.
TEST_F(TableLayoutTest, TheMenuOpensInsideTheWindowAboveTheTableAndTheButtonsAnswer) {
    GameScene* table = openPlayable(PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(playUntil(table, [&] { return userToMove(table); }));
    frame();
    tap(centreOf(table->getMenuButton()));
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    kartoval::ExpandedMenu* menu = table->getMenu();
    ASSERT_TRUE(menu->isShowed());
    snapshot("menu-open");
    const stage::Rect rect = tabletest::worldRect(menu);
    EXPECT_GE(rect.getMinX(), 0);
    EXPECT_GE(rect.getMinY(), 0);
    EXPECT_LE(rect.getMaxX(), width);
    EXPECT_LE(rect.getMaxY(), height);
    EXPECT_LE(rect.getMaxY(), tabletest::worldRect(table->getMenuButton()).getMinY());
    for (const stage::Node* over : resourcetest::drawnOver(menu)) {
        ADD_FAILURE() << "\"" << over->getName() << "\" is drawn over the open menu";
    }

    auto* statistics = table->getChildByName("statisticsButton");
    ASSERT_NE(statistics, nullptr);
    tap(centreOf(statistics));
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_FALSE(menu->isShowed());
    EXPECT_EQ(topDialog(), nullptr) << "the tap outside the menu only closed it";
    tap(centreOf(statistics));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_NE(dynamic_cast<kartoval::StatisticsDialog*>(topDialog()), nullptr);
    snapshot("statistics");
    topDialog()->hide();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    ASSERT_EQ(topDialog(), nullptr);

    // The other buttons of the user's turn answer where they are drawn too.
    kartoval::UserPlayer* user = table->getUserPlayer();
    const unsigned order = user->getSortOrder();
    tap(centreOf(table->getSortButton()));
    EXPECT_EQ(user->getSortOrder(), (order + 1) % 3);
    kartoval::AvatarSprite* face = seat(table, 2)->getAvatarSprite();
    const size_t emotions = face->getEmotionNode()->getChildrenCount();
    tap(centreOf(face->getPicture()));
    EXPECT_EQ(face->getEmotionNode()->getChildrenCount(), emotions + 1) << "the angry face";
    tap(centreOf(table->getBettingButton()));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_NE(dynamic_cast<kartoval::BettingDialog*>(topDialog()), nullptr);
}

} // namespace
