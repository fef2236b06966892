/*
 * Runs tree-search decisions split over several parallel tasks and checks which threads did the
 * searching, how many searches ran and which move came out. A test gives builderWith a creator and
 * some limits, calls computeActions on a pile, and can then read the log through the creator it
 * kept. The log is written by several threads while a decision runs, so the thread set is read
 * only after computeActions has returned.
 */
#include "PolledWait.hpp"
#include "ToyGame.hpp"
#include "engine/utility/WorkerPool.hpp"
#include "mcts/TreeBuilder.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>

namespace {

using namespace std::chrono_literals;
using test::Pile;
using test::PileNode;

// Counts the searches and records the threads they ran on; shared by the
// copies that every task makes of the builder.
struct SearchLog {
    // Guards `threads` alone; `searches` is atomic so that the stop test can poll it while
    // searches are still running.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<unsigned> searches{0};
};

struct LoggingCreator : test::PileNodeCreator {
    // Copying a creator copies this pointer, not the log, so searches made through a builder's
    // copy show up in the log the test holds.
    std::shared_ptr<SearchLog> log = std::make_shared<SearchLog>();

    PileNode createNode(Pile const& pile) const override {
        {
            // The inner block releases the lock before the node is made, so logging does not
            // serialise the work being tested.
            std::lock_guard lock(log->mutex);
            log->threads.insert(std::this_thread::get_id());
        }
        // The totals the tests expect rest on one call of createNode per search.
        ++log->searches;
        return PileNodeCreator::createNode(pile);
    }
};

// The limits of a decision: `tasks` parallel tasks of `searches` searches
// each, on the pool given or on threads of their own.
struct Limits {
    // Tests fill this struct with designated initialisers, so the fields must keep their order.
    // The first three have no default: one left out becomes 0.
    std::uint32_t tasks;
    std::uint32_t searches;
    std::uint32_t playOuts;
    // Long enough that the play-out cap, not the clock, ends a decision even on a slow machine.
    std::chrono::milliseconds time = std::chrono::hours(1);
    engine::WorkerPool* workers = nullptr;
};

auto builderWith(LoggingCreator const& creator, Limits const& limits) {
    auto builder = mcts::make_tree_builder(test::takeVote(), creator, test::PileSelection(),
                                           test::PileBackpropagation(), test::PileFinalSelection());
    builder.setThreadCount(limits.tasks)
        .setSimulationCases(limits.searches)
        .setMaxPlayOuts(limits.playOuts)
        .setMaxTimeOut(limits.time)
        .setWorkers(limits.workers);
    return builder;
}

TEST(ParallelDecision, EveryTaskRunsItsSearchesOnAThreadOfItsOwnAndAllOfThemVote) {
    LoggingCreator creator;
    auto builder = builderWith(creator, {.tasks = 4, .searches = 5, .playOuts = 120});
    EXPECT_EQ(builder.computeActions(Pile(2), {}).stones, 2u);
    // 4 tasks of 5 searches each make 20.
    EXPECT_EQ(creator.log->searches.load(), 20u);
    EXPECT_EQ(creator.log->threads.size(), 4u);
    EXPECT_EQ(creator.log->threads.count(std::this_thread::get_id()), 0u);
}

TEST(ParallelDecision, OnAPoolTheFirstTaskRunsHereAndTheOthersOnThePoolsThreadsEveryTime) {
    engine::WorkerPool pool(3);
    std::set<std::thread::id> seen;
    for (int decision = 0; decision < 3; ++decision) {
        LoggingCreator creator;
        auto builder =
            builderWith(creator, {.tasks = 4, .searches = 5, .playOuts = 120, .workers = &pool});
        EXPECT_EQ(builder.computeActions(Pile(2), {}).stones, 2u);
        EXPECT_EQ(creator.log->searches.load(), 20u);
        EXPECT_EQ(creator.log->threads.count(std::this_thread::get_id()), 1u);
        // Collects ids over all three decisions. The check is an upper bound, since one pool
        // thread may take several tasks and leave fewer ids.
        seen.insert(creator.log->threads.begin(), creator.log->threads.end());
    }
    // No decision made a thread: this one and the pool's three did it all.
    EXPECT_LE(seen.size(), 4u);
}

TEST(ParallelDecision, APoolSmallerThanTheTaskCountStillDecides) {
    engine::WorkerPool pool(1);
    LoggingCreator creator;
    auto builder =
        builderWith(creator, {.tasks = 6, .searches = 2, .playOuts = 60, .workers = &pool});
    EXPECT_EQ(builder.computeActions(Pile(2), {}).stones, 2u);
    EXPECT_EQ(creator.log->searches.load(), 12u);
    // At most the pool's one thread and this one, although six tasks were asked for.
    EXPECT_LE(creator.log->threads.size(), 2u);
}

TEST(ParallelDecision, AStopEndsEveryTaskAfterItsCurrentSearch) {
    engine::WorkerPool pool(3);
    // The cast gives both list elements the same type, which the deduction of the braced list
    // needs.
    for (engine::WorkerPool* workers : {static_cast<engine::WorkerPool*>(nullptr), &pool}) {
        SCOPED_TRACE(workers ? "on a pool" : "on threads of their own");
        // A budget of hours and no play-out cap in reach: only the stop ends it.
        LoggingCreator creator;
        auto builder = builderWith(creator, {.tasks = 4,
                                             .searches = 8,
                                             .playOuts = ~0u,
                                             .time = std::chrono::hours(8),
                                             .workers = workers});
        std::stop_source stop;
        // computeActions blocks until the decision is made, so it runs elsewhere and leaves this
        // thread free to request the stop.
        auto decision = std::async(std::launch::async, [&] {
            return builder.computeActions(Pile(40, 0, 3), {}, stop.get_token());
        });
        // A count of 4 means each task is inside its first search; a stop sent earlier could catch
        // a task before it had begun.
        ASSERT_TRUE(test::eventually([&] { return creator.log->searches.load() == 4; }));
        stop.request_stop();
        ASSERT_TRUE(
            test::eventually([&] { return decision.wait_for(0s) == std::future_status::ready; }));
        EXPECT_GE(decision.get().stones, 1u);
        // Still 4 of the possible 4 * 8 = 32: no task went on to a second search.
        EXPECT_EQ(creator.log->searches.load(), 4u);
    }
}

TEST(ParallelDecision, ParallelDecisionsShareNothing) {
    // Two decisions at once, each with four tasks, as when a dropped search
    // still winds down while the next one starts.
    LoggingCreator first;
    LoggingCreator second;
    // Neither builder gets a pool, so each decision runs its four tasks on threads of its own.
    auto one = builderWith(first, {.tasks = 4, .searches = 2, .playOuts = 300});
    auto other = builderWith(second, {.tasks = 4, .searches = 2, .playOuts = 300});
    auto a = std::async(std::launch::async, [&] { return one.computeActions(Pile(2), {}); });
    auto b = std::async(std::launch::async, [&] { return other.computeActions(Pile(2), {}); });
    EXPECT_EQ(a.get().stones, 2u);
    EXPECT_EQ(b.get().stones, 2u);
}

} // namespace
