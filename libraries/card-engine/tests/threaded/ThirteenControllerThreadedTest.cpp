#include "ControllerTable.hpp"
#include "PolledWait.hpp"
#include "SearchPositions.hpp"
#include "StateTestSupport.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::thirteen::Action;
using engine::thirteen::State;
using test::ControllerTable;
using test::Heard;

// Frames until the condition holds, ticking `elapsed` each time.
template <class Condition>
bool framesUntil(ControllerTable& table, Condition&& condition,
                 std::chrono::milliseconds elapsed = 1ms) {
    return test::eventually([&] {
        table.frame(elapsed);
        return condition();
    });
}

std::size_t countMoves(std::vector<Heard> const& heard) {
    return std::count_if(heard.begin(), heard.end(),
                         [](Heard const& entry) { return entry.id == 3 || entry.id == 4; });
}

// A dealt table whose seat to move is about to think.
struct DealtTable : ControllerTable {
    explicit DealtTable(unsigned seed) {
        controller().demoGame(test::playableHands(seed));
        dispatch();
        (void)heard();
    }
    engine::SizeType mover() const { return state().getNextPlayerIndex(); }
};

TEST(ThirteenControllerThreaded, FourComputerSeatsPlayAWholeGame) {
    DealtTable table(21);
    table.onTurn = [&table](engine::SizeType seat) {
        table.controller().think(seat, 2ms, 2ms);
    };
    table.controller().resume();
    ASSERT_TRUE(framesUntil(table, [&] { return table.state().isOver(); }));
    table.dispatch();
    auto const heard = table.heard();
    EXPECT_GT(countMoves(heard), 12u);
    EXPECT_EQ(heard.back().id, 7u);
}

// The ids of this process's threads now.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
    return ids;
}

TEST(ThirteenControllerThreaded, EveryDecisionOfATableRunsOnThreadsTheTableKeeps) {
    // A runtime that starts a helper of its own with the first thread
    // (ThreadSanitizer does) has it before the count starts.
    std::thread([] {}).join();
    auto const before = threadIds();
    std::set<std::string> seen;
    {
        DealtTable table(21);
        table.onTurn = [&table](engine::SizeType seat) {
            table.controller().think(seat, 2ms, 2ms);
        };
        table.controller().resume();
        ASSERT_TRUE(framesUntil(table, [&] {
            auto const now = threadIds();
            seen.insert(now.begin(), now.end());
            return table.state().isOver();
        }));
        EXPECT_GT(countMoves(table.heard()), 12u);
    }
    std::set<std::string> made;
    std::set_difference(seen.begin(), seen.end(), before.begin(), before.end(),
                        std::inserter(made, made.end()));
    // The decisions' thread and the parallel tasks' threads, made once.
    EXPECT_LE(made.size(), std::size_t{test::ThirteenController::ThreadCount});
    EXPECT_EQ(threadIds(), before) << "the table's threads outlived it";
}

TEST(ThirteenControllerThreaded, TheMoveIsAppliedThinkingMinusBudgetAfterItArrives) {
    DealtTable table(22);
    auto const seat = table.mover();
    auto const before = table.state().save();
    table.controller().think(seat, 3ms, 10ms);
    ASSERT_TRUE(test::eventually([&] {
        table.tick(0ms);
        return table.controller().isWaiting();
    }));
    table.tick(6ms);
    EXPECT_EQ(table.state().save(), before);
    table.tick(1ms);
    EXPECT_NE(table.state().save(), before);
    table.dispatch();
    auto const heard = table.heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().seat, seat);
    EXPECT_EQ(countMoves(heard), 1u);
}

// A search is reported from `think` until its move arrives; a change of the
// position cancels it, and then none is reported either.
TEST(ThirteenControllerThreaded, ASearchIsReportedUntilItsMoveArrivesOrItIsCancelled) {
    DealtTable table(27);
    EXPECT_FALSE(table.controller().isThinking());
    table.controller().think(table.mover(), 50ms, 50ms);
    EXPECT_TRUE(table.controller().isThinking());
    ASSERT_TRUE(test::eventually([&] {
        table.tick(0ms);
        return table.controller().isWaiting();
    }));
    EXPECT_FALSE(table.controller().isThinking());

    table.controller().think(table.mover(), 5000ms, 5000ms);
    EXPECT_TRUE(table.controller().isThinking());
    table.controller().refresh();
    EXPECT_TRUE(table.controller().isThinking()) << "a refresh changes no position";
    table.controller().assignCollections([&] {
        auto hands = std::array<engine::core::CardCollection, 4>{};
        for (engine::SizeType seat = 0; seat < 4; ++seat) {
            hands[seat] = table.state().getCollection(seat);
        }
        return hands;
    }());
    EXPECT_FALSE(table.controller().isThinking());
    EXPECT_FALSE(table.controller().isWaiting());
}

TEST(ThirteenControllerThreaded, AThinkingTimeUnderOneMillisecondStillDecides) {
    DealtTable table(23);
    auto const seat = table.mover();
    table.controller().think(seat, 0ms, 0ms);
    ASSERT_TRUE(framesUntil(table, [&] { return table.mover() != seat; }));
}

TEST(ThirteenControllerThreaded, WhilePausedTheMoveIsPlayedButNoTurnIsAnnounced) {
    DealtTable table(24);
    auto const seat = table.mover();
    table.controller().think(seat, 2ms, 2ms);
    ASSERT_TRUE(framesUntil(table, [&] { return table.mover() != seat; }));
    table.dispatch();
    auto heard = table.heard();
    EXPECT_EQ(countMoves(heard), 1u);
    EXPECT_EQ(heard.size(), 1u);
    table.controller().resume();
    table.dispatch();
    heard = table.heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].seat, table.mover());
}

TEST(ThirteenControllerThreaded, StepAnnouncesOneTurnAndCannotStepAgainUntilTheMoveArrives) {
    DealtTable table(25);
    table.onTurn = [&table](engine::SizeType seat) {
        table.controller().think(seat, 2ms, 2ms);
    };
    EXPECT_TRUE(table.controller().canStep());
    table.controller().step();
    EXPECT_FALSE(table.controller().canStep());
    auto const seat = table.mover();
    ASSERT_TRUE(framesUntil(table, [&] { return table.mover() != seat; }));
    EXPECT_TRUE(table.controller().canStep());
    for (int frame = 0; frame < 5; ++frame) {
        table.frame();
    }
    auto const heard = table.heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, 1u);
    EXPECT_EQ(countMoves(heard), 1u);
}

// The ways a computed move that waits to be applied must be cancelled: it
// was computed for a position or a turn that is no longer in view.
struct Interruption {
    char const* name;
    void (*interrupt)(DealtTable& table);
};

void PrintTo(Interruption const& interruption, std::ostream* stream) {
    *stream << interruption.name;
}

class ComputedMoveWaiting : public testing::TestWithParam<Interruption> {};

TEST_P(ComputedMoveWaiting, IsAppliedOnlyToItsOwnPositionAndSeat) {
    DealtTable table(26);
    // One move first, so that there is something to undo.
    table.controller().think(table.mover(), 0ms, 0ms);
    ASSERT_TRUE(framesUntil(table, [&] { return not table.state().isNew(); }));
    table.dispatch();
    (void)table.heard();

    // A decision whose move then waits ten seconds to be applied.
    table.controller().think(table.mover(), 1ms, 10000ms);
    ASSERT_TRUE(test::eventually([&] {
        table.tick(0ms);
        return table.controller().isWaiting();
    }));
    GetParam().interrupt(table);
    EXPECT_FALSE(table.controller().isWaiting());
    auto const after = table.state().save();
    table.dispatch();
    (void)table.heard();
    for (int frame = 0; frame < 3; ++frame) {
        table.tick(20000ms);
    }
    EXPECT_EQ(table.state().save(), after);
    table.dispatch();
    EXPECT_EQ(countMoves(table.heard()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, ComputedMoveWaiting,
    testing::Values(Interruption{"Undo",
                                 [](DealtTable& table) {
                                     table.controller().undo();
                                 }},
                    Interruption{"UndoThenRedo",
                                 [](DealtTable& table) {
                                     table.controller().undo();
                                     table.controller().redo();
                                 }},
                    Interruption{"AssignCollections",
                                 [](DealtTable& table) {
                                     auto hands = std::array<engine::core::CardCollection, 4>{};
                                     for (engine::SizeType seat = 0; seat < 4; ++seat) {
                                         hands[seat] = table.state().getCollection(seat);
                                     }
                                     std::swap(hands[0], hands[2]);
                                     table.controller().assignCollections(hands);
                                 }},
                    Interruption{"ReplacingTheController",
                                 [](DealtTable& table) {
                                     auto const state = table.state();
                                     table.manager().setController(
                                         std::make_unique<test::ThirteenController>(
                                             test::PointMode::CountCard));
                                     table.controller().loadGame(state);
                                 }}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(ThirteenControllerThreaded, ASecondDecisionWhileAMoveWaitsReplacesIt) {
    DealtTable table(27);
    auto const seat = table.mover();
    table.controller().think(seat, 1ms, 10000ms);
    ASSERT_TRUE(test::eventually([&] {
        table.tick(0ms);
        return table.controller().isWaiting();
    }));
    // Pause then resume announces the same turn again, and the seat thinks
    // again; then the table pauses so that only this turn is played.
    table.onTurn = [&table](engine::SizeType turn) {
        table.controller().think(turn, 1ms, 1ms);
    };
    table.controller().pause();
    table.controller().resume();
    table.dispatch();
    table.onTurn = nullptr;
    table.controller().pause();
    ASSERT_TRUE(framesUntil(table, [&] { return table.mover() != seat; }));
    for (int frame = 0; frame < 3; ++frame) {
        table.frame(20000ms);
    }
    EXPECT_EQ(countMoves(table.heard()), 1u);
}

TEST(ThirteenControllerThreaded, DroppingASearchThatStillRunsReturnsAfterItsCurrentBatch) {
    // Budgets of an hour: only the cooperative stop can end these searches.
    auto const& scheduler = ControllerTable::scheduler();
    {
        DealtTable table(28);
        table.controller().think(table.mover(), 3600000ms, 3600000ms);
        table.tick(1ms);
        // Replacing the controller drops its running search: this returns.
        table.manager().setController(
            std::make_unique<test::ThirteenController>(test::PointMode::CountCard));
        table.tick(1ms);
        table.controller().demoGame(test::playableHands(29));
        auto const dealt = table.state().save();
        table.controller().think(table.state().getNextPlayerIndex(), 3600000ms, 3600000ms);
        table.tick(1ms);
        table.dispatch();
        EXPECT_EQ(countMoves(table.heard()), 0u) << "a dropped search delivered a move";
        EXPECT_EQ(table.state().save(), dealt);
        EXPECT_TRUE(scheduler.isScheduled(engine::core::GenericAiPack<State>::SchedulerKey));
    }
    // The table's controller went with its search, and its poll with it.
    EXPECT_EQ(ControllerTable::manager().getController(), nullptr);
    EXPECT_FALSE(scheduler.isScheduled(engine::core::GenericAiPack<State>::SchedulerKey));
}

TEST(ThirteenControllerThreaded, TheSearchReadsOnlyItsOwnCopiesOfTheState) {
    // The bomb-round flag is not saved: a loaded state finds it clear with a
    // Two on the table and sets it on the first query, from a const method.
    // The main thread queries the controller's state while the search runs;
    // a state shared with the search would be a data race.
    auto const twoOfSpades = std::to_string(test::cards("2s").getMask());
    auto const state = test::position(
        test::PointMode::CountCard,
        {"3c 4d 6h 8s 9c Jd Kh 2h", "3s 4s 5c 7d 9h 2c", "6s 7c 8d 10h Qs Ac", "Jc 2d 5h"},
        {{"next_player_index", "0"},
         {"last_player_index", "3"},
         {"winning_player_index", "3"},
         {"winning_collection", twoOfSpades},
         {"last_collection", twoOfSpades}});
    ControllerTable table;
    table.controller().loadGame(state);
    table.dispatch();
    table.controller().think(0, 30ms, 30ms);
    bool bombRound = false;
    ASSERT_TRUE(test::eventually([&] {
        bombRound = table.state().isBombRound() || bombRound;
        table.frame(1ms);
        return table.state().getNextPlayerIndex() != 0;
    }));
    EXPECT_TRUE(bombRound);
}

TEST(ThirteenControllerThreaded, ASeatWhoseOwnHandIsAnInstantWinStillGetsAMove) {
    auto const state = test::selfWinningPosition();
    ControllerTable table;
    table.controller().loadGame(state);
    table.controller().think(0, 5ms, 5ms);
    ASSERT_TRUE(framesUntil(table, [&] { return not table.state().isNew(); }));
}

} // namespace
