/*
 * Checks how a pack carries moves computed on other threads back to the thread that ticks the
 * scheduler. Computations are started first and then given to the pack with a callback and a
 * minimum time; the pack's poll, run through tick(), delivers finished moves and removes them. The
 * scheduler comes from the single controller manager instance and is shared by the tests, so a
 * pack left alive by one would upset another's checks on registration.
 */
#include "gui/core/GenericAiPack.hpp"

#include "PolledWait.hpp"
#include "ToyGame.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/Scheduler.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using engine::core::GenericAi;
using engine::core::GenericAiPack;
using test::Pile;
using test::Take;
using Pack = GenericAiPack<Pile>;

engine::core::Scheduler& scheduler() {
    return *engine::core::ControllerManager::getInstance().getScheduler();
}

// The key belongs to the pack type, so this tells whether a poll is registered for packs at all,
// not for which pack.
bool pollIsRegistered() {
    return scheduler().isScheduled(Pack::SchedulerKey);
}

// One tick of the table's loop.
void tick() {
    scheduler().process(16ms);
}

// A computation that answers at once with a fixed take.
std::unique_ptr<GenericAi<Pile>> startedAi(unsigned stones) {
    // The count is captured by value because the computation may still run after this function
    // returns.
    auto ai = std::make_unique<GenericAi<Pile>>([stones](Pile) { return Take{stones}; });
    ai->computeMove(Pile(9));
    return ai;
}

// Ticks until `condition` holds, sleeping between ticks.
template <class Condition>
bool tickUntil(Condition&& condition) {
    return test::eventually([&] {
        tick();
        return condition();
    });
}

TEST(GenericAiPack, ItsPollIsRegisteredForItsWholeLifeEvenWhenEmpty) {
    EXPECT_FALSE(pollIsRegistered());
    {
        Pack pack;
        EXPECT_TRUE(pollIsRegistered());
        tick();
        tick();
        EXPECT_EQ(pack.size(), 0u);
        EXPECT_TRUE(pollIsRegistered());
    }
    EXPECT_FALSE(pollIsRegistered());
}

TEST(GenericAiPack, AFinishedMoveReachesItsCallbackOnTheMainThreadOnce) {
    Pack pack;
    std::vector<unsigned> delivered;
    std::vector<std::thread::id> threads;
    pack.compute(
        startedAi(2),
        [&](Take const& take) {
            delivered.push_back(take.stones);
            threads.push_back(std::this_thread::get_id());
        },
        0ms);
    ASSERT_TRUE(tickUntil([&] { return not delivered.empty(); }));
    // Further ticks would show a second delivery if the move were not dropped with the first.
    tick();
    tick();
    EXPECT_EQ(delivered, (std::vector<unsigned>{2}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(pack.size(), 0u);
}

TEST(GenericAiPack, StoppedComputationsGoWithoutTheirCallbackAndTheNextOneDelivers) {
    Pack pack;
    std::vector<unsigned> delivered;
    auto record = [&](Take const& take) {
        delivered.push_back(take.stones);
    };
    pack.compute(startedAi(1), record, 0ms);
    pack.stop();
    pack.compute(startedAi(2), record, 0ms);
    // Waits for the pack to empty rather than for a delivery, so that the stopped computation has
    // also gone before the result is checked.
    ASSERT_TRUE(tickUntil([&] { return pack.size() == 0; }));
    EXPECT_EQ(delivered, (std::vector<unsigned>{2}));
}

TEST(GenericAiPack, OfTwoReadyMovesTheLaterAddedIsDeliveredFirst) {
    Pack pack;
    std::vector<unsigned> delivered;
    auto record = [&](Take const& take) {
        delivered.push_back(take.stones);
    };
    auto first = startedAi(1);
    auto second = startedAi(2);
    // Both must be finished with more than 0 ms on their clocks before the pack gets them, so that
    // a single tick can deliver both and the order depends on the pack alone.
    ASSERT_TRUE(test::eventually([&] {
        return not first->isComputing() && not second->isComputing() &&
               first->getElapsedTime() > 0ms && second->getElapsedTime() > 0ms;
    }));
    pack.compute(std::move(first), record, 0ms);
    pack.compute(std::move(second), record, 0ms);
    tick();
    EXPECT_EQ(delivered, (std::vector<unsigned>{2, 1}));
}

TEST(GenericAiPack, AMoveIsHandedOverOnlyAfterItsMinimumTime) {
    Pack pack;
    auto ai = startedAi(1);
    // Ownership moves to the pack below; the callback reads the time through this pointer, so the
    // pack must keep the computation alive until the callback returns.
    auto const* watched = ai.get();
    std::chrono::milliseconds elapsedAtDelivery{-1};
    pack.compute(
        std::move(ai), [&](Take const&) { elapsedAtDelivery = watched->getElapsedTime(); }, 30ms);
    ASSERT_TRUE(tickUntil([&] { return elapsedAtDelivery >= 0ms; }));
    EXPECT_GT(elapsedAtDelivery, 30ms);
}

TEST(GenericAiPack, DroppingARunningSearchReturnsOnceTheSearchHasSeenTheStop) {
    Pack pack;
    std::atomic<bool> running{false};
    auto ai = std::make_unique<GenericAi<Pile>>([&running](Pile, std::stop_token stop) {
        running = true;
        while (not stop.stop_requested()) {
            std::this_thread::yield();
        }
        return Take{1};
    });
    ai->computeMove(Pile(3));
    bool delivered = false;
    pack.compute(
        std::move(ai), [&](Take const&) { delivered = true; }, 0ms);
    // Waits until the search is really running, so that the stop meets a live loop and not a
    // computation that has yet to begin.
    ASSERT_TRUE(test::eventually([&] { return running.load(); }));
    pack.stop();
    tick(); // removes it, which waits for its thread
    EXPECT_EQ(pack.size(), 0u);
    EXPECT_FALSE(delivered);
}

TEST(GenericAiPack, TwoPacksCanLiveAtOnceAndBothArePolled) {
    // How a controller replaces another: the new one's pack is made while
    // the old one still holds the poll.
    auto older = std::make_unique<Pack>();
    auto newer = std::make_unique<Pack>();
    std::vector<std::string> delivered;
    older->compute(
        startedAi(1), [&](Take const&) { delivered.push_back("older"); }, 0ms);
    newer->compute(
        startedAi(2), [&](Take const&) { delivered.push_back("newer"); }, 0ms);
    // Checks just the number of deliveries, as either computation may finish first.
    ASSERT_TRUE(tickUntil([&] { return delivered.size() == 2; }));
    older.reset();
    EXPECT_TRUE(pollIsRegistered());
    // Registration alone would not prove that polling still works once the older pack has gone, so
    // the newer one must deliver again.
    newer->compute(
        startedAi(2), [&](Take const&) { delivered.push_back("newer"); }, 0ms);
    ASSERT_TRUE(tickUntil([&] { return delivered.size() == 3; }));
    newer.reset();
    EXPECT_FALSE(pollIsRegistered());
}

} // namespace
