#include "ControllerTable.hpp"
#include "StateTestSupport.hpp"
#include "engine/thirteen/StateCommands.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using engine::core::CardCollection;
using engine::thirteen::Action;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::ThirteenController;
using test::ControllerTable;
using test::Heard;

// Plays the first legal play of the seat to move, or passes when it has none.
void playFirstMove(ThirteenController& controller) {
    State const& state = controller.getCurrentState();
    auto const moves = state.getLegalMoves(state.getNextPlayerIndex());
    ASSERT_FALSE(moves.empty());
    auto const play = std::find_if(moves.begin(), moves.end(), [](Action const& move) {
        return move.getType() == Action::Type::Play;
    });
    controller.applyAction(play != moves.end() ? *play : moves.front());
}

void playToTheEnd(ControllerTable& table) {
    while (not table.state().isOver()) {
        playFirstMove(table.controller());
        table.dispatch();
    }
}

TEST(ThirteenController, StartsPausedAndAnnouncesTheFirstTurnOnResume) {
    ControllerTable table;
    auto& controller = table.controller();
    EXPECT_TRUE(controller.isPaused());
    controller.demoGame(test::playableHands(1));
    table.dispatch();
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{0}));
    controller.resume();
    table.dispatch();
    auto const heard = table.heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, 1u);
    EXPECT_EQ(heard[0].seat, table.state().getNextPlayerIndex());
    EXPECT_TRUE(table.state().getCollection(heard[0].seat).contain(engine::core::Card(0)));
}

TEST(ThirteenController, EachMoveQueuesItsEventsThenTheNextTurnUnlessPaused) {
    ControllerTable table;
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(2));
    controller.resume();
    table.dispatch();
    (void)table.heard();
    auto const mover = table.state().getNextPlayerIndex();
    playFirstMove(controller);
    table.dispatch();
    auto heard = table.heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, 3u);
    EXPECT_EQ(heard[0].seat, mover);
    EXPECT_EQ(heard[1].id, 2u);
    EXPECT_EQ(heard[1].seat, table.state().getNextPlayerIndex());

    controller.pause();
    playFirstMove(controller);
    table.dispatch();
    heard = table.heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].id == 3u || heard[0].id == 4u);
    // Resume announces the turn again, even if it was announced before.
    controller.resume();
    controller.pause();
    controller.resume();
    table.dispatch();
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{2, 2}));
}

TEST(ThirteenController, UndoNeverReachesTheStatelessRootAndRedoComesBack) {
    ControllerTable table;
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(3));
    EXPECT_FALSE(controller.canUndo());
    EXPECT_FALSE(controller.canRedo());
    auto const first = table.state().save();
    playFirstMove(controller);
    auto const second = table.state().save();
    EXPECT_TRUE(controller.canUndo());
    EXPECT_EQ(table.state().save(), second); // the probe leaves the leaf in view
    controller.undo();
    table.dispatch();
    EXPECT_TRUE(table.heard().empty()); // the queue was emptied
    EXPECT_EQ(table.state().save(), first);
    EXPECT_TRUE(controller.canRedo());
    controller.redo();
    EXPECT_EQ(table.state().save(), second);
    controller.refresh();
    table.dispatch();
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{8}));
}

TEST(ThirteenController, RefreshDropsTheQueueAndQueuesOnlyTheRefresh) {
    ControllerTable table;
    table.controller().demoGame(test::playableHands(4));
    table.controller().resume();
    table.controller().refresh();
    // It reaches the listeners with the frame's dispatch, like every event.
    EXPECT_TRUE(table.heard().empty());
    ASSERT_NE(ControllerTable::dispatcher().getNextEvent(), nullptr);
    EXPECT_EQ(ControllerTable::dispatcher().getNextEvent()->getId(), 8u);
    table.dispatch();
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{8}));
}

// The developer bind: after a redo to a finished game (the user's seat is
// ranked too), the refresh rebinds the views, whose handler of event 8
// drops its listeners and registers new ones from inside the dispatch.
TEST(ThirteenController, ARefreshHandlerMayRebindItsListenersAfterARedoToAFinishedGame) {
    ControllerTable table;
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(14));
    playToTheEnd(table);
    controller.undo();
    controller.redo();
    ASSERT_TRUE(table.state().isFinished(0));
    std::vector<unsigned> rebound;
    engine::core::StateListenerList views;
    std::function<void()> bind = [&] {
        views.clear();
        views.addListener<engine::thirteen::RefreshListener>(
            [&](State const& state) {
                rebound.push_back(state.countFinishedPlayers());
                bind();
            },
            0);
    };
    bind();
    (void)table.heard();
    controller.refresh();
    table.dispatch();
    EXPECT_EQ(rebound, (std::vector<unsigned>{4}));
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{8}));
    EXPECT_EQ(ControllerTable::dispatcher().getNextEvent(), nullptr); // no turn after the end
    // The views bound from inside the dispatch hear the next refresh.
    controller.refresh();
    table.dispatch();
    EXPECT_EQ(rebound, (std::vector<unsigned>{4, 4}));
}

TEST(ThirteenController, VerifyChecksCombinationBeatAndRequiredCards) {
    ControllerTable table;
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(5));
    EXPECT_TRUE(controller.verify(CardCollection()));
    // The first lead must hold the three of spades, though nothing is to beat.
    EXPECT_TRUE(controller.verify(CardCollection(engine::core::Card(0))));
    EXPECT_FALSE(controller.verify(CardCollection(engine::core::Card(51))));
    EXPECT_FALSE(controller.verify(CardCollection(engine::core::Card(0), engine::core::Card(51))));

    controller.play(CardCollection(engine::core::Card(0)));
    // Now the three of spades is to beat: the three of hearts does; a Four
    // with a Two is no combination; a pair does not beat a single.
    EXPECT_TRUE(controller.verify(CardCollection(engine::core::Card(3))));
    EXPECT_FALSE(controller.verify(CardCollection(engine::core::Card(4), engine::core::Card(51))));
    EXPECT_FALSE(controller.verify(CardCollection(engine::core::Card(4), engine::core::Card(5))));
}

// In a bomb round a seat that passed may only pass or chop back in with four
// consecutive pairs, whatever else beats the table; a seat that did not pass
// may play anything that beats it.
TEST(ThirteenController, VerifyInABombRoundFollowsTheMoveListOfASeatThatPassed) {
    auto position = test::position(
        PointMode::CountCard, {"3h Ks", "6s 6c 6d 6h 7s 7c 8s 8c 9s 9c 2h Qh", "5s 2d", "2c 7d"});
    for (auto const& move :
         {test::play("3h"), test::pass(), test::play("5s"), test::play("2c"), test::pass()}) {
        position.applyAction(move);
    }
    ASSERT_EQ(position.getNextPlayerIndex(), 1u);
    ASSERT_TRUE(position.isBombRound());
    ASSERT_TRUE(position.isPassed(1));
    struct Case {
        char const* cards;
        bool allowed;
    };
    Case const passedSeat[] = {
        {"", true},
        {"6d 6h 7s 7c 8s 8c 9s 9c", true},
        {"6s 6c 6d 6h", false},       // a four of a kind chops the Two, but not after a pass
        {"7s 7c 8s 8c 9s 9c", false}, // nor three pairs
        {"2h", false},                // nor a higher Two
        {"Qh", false},
    };
    {
        ControllerTable table;
        table.controller().loadGame(position);
        for (auto const& each : passedSeat) {
            EXPECT_EQ(table.controller().verify(test::cards(each.cards)), each.allowed)
                << each.cards;
        }
    }
    // Seat 1 passes again and is out of the round; seat 2 has not passed.
    position.applyAction(test::pass());
    ASSERT_EQ(position.getNextPlayerIndex(), 2u);
    ControllerTable table;
    table.controller().loadGame(position);
    EXPECT_TRUE(table.controller().verify(test::cards("2d")));
    EXPECT_FALSE(table.controller().verify(test::cards("5s")));
}

TEST(ThirteenController, ScoreModeTotalsGrowOverContinuedGamesAndNewGameResetsThem) {
    ControllerTable table(PointMode::Score);
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(6));
    playToTheEnd(table);
    std::array<float, 4> firstGame{};
    for (engine::SizeType seat = 0; seat < 4; ++seat) {
        firstGame[seat] = table.state().getPoints(seat);
    }
    EXPECT_EQ(controller.getTotalPoints(), firstGame);
    controller.continueGame();
    table.dispatch();
    playToTheEnd(table);
    for (engine::SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_FLOAT_EQ(controller.getTotalPoints()[seat],
                        firstGame[seat] + table.state().getPoints(seat));
    }
    ASSERT_NE(controller.getTotalPoints(), (std::array<float, 4>{}));
    // A new game starts from the stateless root, past the first deal.
    while (controller.canUndo()) {
        controller.undo();
    }
    controller.undo();
    controller.newGame();
    EXPECT_EQ(controller.getTotalPoints(), (std::array<float, 4>{}));
    EXPECT_TRUE(table.state().isNew());
}

TEST(ThirteenController, CountCardTotalsStayAsLoaded) {
    std::optional<State> finished;
    {
        ControllerTable table;
        table.controller().demoGame(test::playableHands(7));
        playToTheEnd(table);
        EXPECT_EQ(table.controller().getTotalPoints(), (std::array<float, 4>{}));
        finished = table.state();
    }
    ControllerTable table;
    table.controller().loadGame(*finished, {1, 2, 3, -6});
    table.dispatch();
    EXPECT_EQ(table.heardIds(), (std::vector<unsigned>{8}));
    EXPECT_EQ(table.controller().getTotalPoints(), (std::array<float, 4>{1, 2, 3, -6}));
    table.controller().continueGame();
    EXPECT_EQ(table.controller().getTotalPoints(), (std::array<float, 4>{1, 2, 3, -6}));
}

TEST(ThirteenController, AssignedHandsReplaceTheCurrentOnesAsANewLeaf) {
    ControllerTable table;
    auto& controller = table.controller();
    auto const hands = test::playableHands(8);
    controller.demoGame(hands);
    auto const other = test::playableHands(9);
    // Same cards per seat count; a deal of other hands keeps 13 each.
    controller.assignCollections(other);
    for (engine::SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(table.state().getCollection(seat), other[seat]);
    }
    EXPECT_TRUE(controller.canUndo());
}

TEST(ThirteenController, ReplacingOneControllerWithAnotherWorks) {
    ControllerTable table;
    table.controller().demoGame(test::playableHands(10));
    ControllerTable::manager().setController(
        std::make_unique<ThirteenController>(PointMode::CountCard));
    table.controller().demoGame(test::playableHands(11));
    EXPECT_FALSE(table.state().isOver());
}

struct BudgetCase {
    std::chrono::milliseconds budget;
    std::uint32_t searches;
};

class SearchesPerTask : public testing::TestWithParam<BudgetCase> {};

TEST_P(SearchesPerTask, AreTheBudgetToThePowerPointThreeFiveAndAtLeastOne) {
    auto const parameter = ThirteenController::makeParameter(GetParam().budget);
    EXPECT_EQ(parameter.simulationCases, GetParam().searches);
    EXPECT_EQ(parameter.maxTimeOut, std::max(GetParam().budget, 0ms));
    EXPECT_EQ(parameter.threadCount, 4u);
    EXPECT_EQ(parameter.maxPlayOuts, 50000u);
}

INSTANTIATE_TEST_SUITE_P(Budgets, SearchesPerTask,
                         testing::Values(BudgetCase{10ms, 2}, BudgetCase{100ms, 5},
                                         BudgetCase{400ms, 8}, BudgetCase{500ms, 8},
                                         BudgetCase{1000ms, 11}, BudgetCase{2000ms, 14},
                                         BudgetCase{5000ms, 19}, BudgetCase{600ms, 9},
                                         BudgetCase{300ms, 7}, BudgetCase{1ms, 1},
                                         // Under 1 ms the power gives 0 searches: one runs anyway.
                                         BudgetCase{0ms, 1}, BudgetCase{-5ms, 1}));

// Pause then resume while a seat thinks queues its turn again; the move
// lands first, and the turn events that follow are stale.
TEST(ThirteenController, AStaleTurnEventIsIgnoredWithALogLine) {
    ControllerTable table;
    auto& controller = table.controller();
    controller.demoGame(test::playableHands(12));
    controller.resume();
    controller.pause();
    controller.resume();
    controller.pause();
    auto const seat = table.state().getNextPlayerIndex();
    playFirstMove(controller);
    ASSERT_NE(table.state().getNextPlayerIndex(), seat);
    table.onTurn = [&](engine::SizeType turnSeat) {
        controller.think(turnSeat, 10ms, 10ms);
    };
    testing::internal::CaptureStdout();
    table.dispatch();
    auto const log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("seat " + std::to_string(seat) + " is not to move"), std::string::npos)
        << log;
    for (int frame = 0; frame < 5; ++frame) {
        table.frame();
    }
    EXPECT_FALSE(controller.isWaiting());
    table.onTurn = nullptr;
    // After the end, too.
    playToTheEnd(table);
    testing::internal::CaptureStdout();
    controller.think(table.state().getNextPlayerIndex(), 10ms, 10ms);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the game is over"), std::string::npos);
    EXPECT_FALSE(controller.isWaiting());
}

TEST(ThirteenControllerDeathTest, AControllerWithoutAStateAborts) {
    EXPECT_DEATH((void)ControllerTable().state(), "state != nullptr");
}

// A command or a state of another game reaches the controller only through
// its generic interface, and is refused there.
class ForeignCommand : public engine::core::detail::StateCommandProtocolBase {};
class ForeignState : public mcts::detail::StateProtocolBase {
public:
    bool isTerminal() const override { return false; }
    std::uint32_t getLastPlayerIndex() const override { return 0; }
    std::uint32_t getNextPlayerIndex() const override { return 0; }
    std::uint32_t getPlayerCount() const override { return 2; }
    float getReward(std::uint32_t) const override { return 0; }
    void applyRandomAction() override {}
};

TEST(ThirteenControllerDeathTest, ACommandOrStateOfAnotherGameAborts) {
    EXPECT_FALSE(ControllerTable().controller().canProcessCommand(ForeignCommand()));
    EXPECT_DEATH(
        {
            ControllerTable table;
            engine::core::ControllerProtocol& controller = table.controller();
            controller.processCommand(ForeignCommand());
        },
        "thirteenCommand != nullptr");
    EXPECT_DEATH(ControllerTable().controller().loadGame(ForeignState()),
                 "thirteenState != nullptr");
}

} // namespace

namespace {

TEST(ThirteenControllerExitTest, AControllerLeftInstalledAtExitGoesCleanly) {
    // The app may quit with a table open: the manager, a static, then destroys
    // the controller after other statics are gone.
    EXPECT_EXIT(
        {
            auto& manager = engine::core::ControllerManager::getInstance();
            manager.setController(std::make_unique<ThirteenController>(PointMode::CountCard));
            manager.getController()->newGame();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
