#include "gui/core/GenericAi.hpp"

#include "PolledWait.hpp"
#include "ToyGame.hpp"
#include "engine/utility/WorkerPool.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>
#include <thread>

namespace {

using engine::core::GenericAi;
using test::Pile;
using test::Take;
using PileAi = GenericAi<Pile>;

// A move function that waits until the test releases it, then takes as many
// stones as there are (at most two).
struct Gate {
    std::promise<void> release;
    std::shared_future<void> opened = release.get_future().share();
    std::atomic<int> started{0};
};

PileAi gatedAi(std::shared_ptr<Gate> const& gate) {
    return PileAi([gate](Pile pile) {
        ++gate->started;
        gate->opened.wait();
        return Take{pile.getStones() >= 2 ? 2u : pile.getStones()};
    });
}

TEST(GenericAi, HandsTheMoveOverOnceWhenTheTaskHasFinished) {
    auto gate = std::make_shared<Gate>();
    PileAi ai = gatedAi(gate);
    EXPECT_FALSE(ai.isComputing());
    EXPECT_EQ(ai.getComputedMove(), nullptr);

    ai.computeMove(Pile(7));
    ASSERT_TRUE(test::eventually([&] { return gate->started == 1; }));
    EXPECT_TRUE(ai.isComputing());
    EXPECT_EQ(ai.getComputedMove(), nullptr);
    EXPECT_GE(ai.getElapsedTime().count(), 0);

    gate->release.set_value();
    ASSERT_TRUE(test::eventually([&] { return not ai.isComputing(); }));
    auto move = ai.getComputedMove();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->stones, 2u);
    EXPECT_EQ(ai.getComputedMove(), nullptr);
}

TEST(GenericAi, ComputeMoveWhileATaskRunsIsIgnoredAndAFinishedOneIsReplaced) {
    auto gate = std::make_shared<Gate>();
    PileAi ai = gatedAi(gate);
    ai.computeMove(Pile(7));
    ASSERT_TRUE(test::eventually([&] { return gate->started == 1; }));
    ai.computeMove(Pile(1));
    gate->release.set_value();
    ASSERT_TRUE(test::eventually([&] { return not ai.isComputing(); }));
    EXPECT_EQ(gate->started, 1);

    ai.computeMove(Pile(1)); // the finished result is discarded
    ASSERT_TRUE(test::eventually([&] { return not ai.isComputing(); }));
    EXPECT_EQ(gate->started, 2);
    EXPECT_EQ(ai.getComputedMove()->stones, 1u);
}

TEST(GenericAi, AMoveTakesTheRunningTaskAlong) {
    auto gate = std::make_shared<Gate>();
    PileAi source = gatedAi(gate);
    source.computeMove(Pile(7));
    PileAi target = std::move(source);
    EXPECT_FALSE(source.isComputing()); // NOLINT: the moved-from object is checked on purpose
    EXPECT_EQ(source.getComputedMove(), nullptr);
    gate->release.set_value();
    ASSERT_TRUE(test::eventually([&] { return not target.isComputing(); }));
    EXPECT_EQ(target.getComputedMove()->stones, 2u);
}

TEST(GenericAi, DroppingARunningComputationAsksItToStop) {
    // A search that runs until it is asked to stop: dropping it must return.
    std::atomic<bool> running{false};
    std::atomic<bool> sawTheStop{false};
    {
        PileAi ai([&running, &sawTheStop](Pile pile, std::stop_token stop) {
            running = true;
            while (not stop.stop_requested()) {
                std::this_thread::yield();
            }
            sawTheStop = true;
            return Take{pile.getStones() > 0 ? 1u : 0u};
        });
        ai.computeMove(Pile(3));
        ASSERT_TRUE(test::eventually([&] { return running.load(); }));
        EXPECT_FALSE(sawTheStop.load());
    }
    // The drop waited for the task, which ended because it was asked to.
    EXPECT_TRUE(sawTheStop.load());
}

TEST(GenericAi, OnAPoolTheMoveComesFromThePoolsThreadAndADropDoesNotWait) {
    engine::WorkerPool pool(1);
    auto gate = std::make_shared<Gate>();
    std::atomic<int> stopped{0};
    // Ends once asked to and once the test opens the gate.
    auto const untilStopped = [gate, &stopped](Pile pile, std::stop_token stop) {
        while (not stop.stop_requested()) {
            std::this_thread::yield();
        }
        gate->opened.wait();
        ++stopped;
        return Take{pile.getStones() > 0 ? 1u : 0u};
    };
    std::thread::id ranOn;
    PileAi answering([&ranOn](Pile) {
        ranOn = std::this_thread::get_id();
        return Take{1};
    });
    answering.setWorkers(&pool);
    answering.computeMove(Pile(4));
    ASSERT_TRUE(test::eventually([&] { return not answering.isComputing(); }));
    EXPECT_EQ(answering.getComputedMove()->stones, 1u);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // Two searches that end only when asked, the second queued behind the
    // first. Dropping them returns while they still run (a wait would never
    // end: the gate is shut); both see their stop.
    for (int search = 0; search < 2; ++search) {
        PileAi ai(untilStopped);
        ai.setWorkers(&pool);
        ai.computeMove(Pile(3));
        EXPECT_TRUE(ai.isComputing());
    }
    EXPECT_EQ(stopped.load(), 0);
    gate->release.set_value();
    ASSERT_TRUE(test::eventually([&] { return stopped.load() == 2; }));
}

} // namespace
