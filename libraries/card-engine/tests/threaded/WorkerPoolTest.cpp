/*
 * Checks a thread pool and its tasks: which threads run the functions, in what order, what
 * destruction does with the queue, and whether PooledTask::get runs a function itself or waits for
 * it. Where a test needs a pool thread to be busy at a known moment, it sends it into a Gate,
 * polls `entered`, and opens the gate later. In those tests the opener is declared after the pool,
 * so it is destroyed first and the pool's destructor can join its threads.
 */
#include "engine/utility/WorkerPool.hpp"

#include "PolledWait.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using engine::PooledTask;
using engine::WorkerPool;

// Holds a pool's thread until the test opens it. The functions that pass
// it hold it too, so that it outlives them.
struct Gate {
    std::promise<void> release;
    // Initialised from `release`, which must therefore stay declared above it.
    std::shared_future<void> opened = release.get_future().share();
    std::atomic<bool> entered{false};
    // Needs no lock, because open() is called only from the test's own thread, directly or through
    // OpenAtExit.
    bool isOpen = false;

    void pass() {
        // Set before the wait, so a test can see that the thread has arrived while the gate is
        // still shut.
        entered = true;
        opened.wait();
    }
    void open() {
        // A second set_value would throw, and from the destructor of OpenAtExit that would end the
        // program. The flag lets a test open the gate early and the opener do it again.
        if (not isOpen) {
            isOpen = true;
            release.set_value();
        }
    }
};

// Opens the gate when the test ends however it ends, so that no thread of a
// pool that is being destroyed waits at it.
struct OpenAtExit {
    std::shared_ptr<Gate> gate;
    ~OpenAtExit() { gate->open(); }
};

TEST(WorkerPool, RunsEveryFunctionOnItsOwnThreadsAndNoOthers) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::future<void>> done;
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.getThreadCount(), 3u);
        for (int task = 0; task < 60; ++task) {
            // Captures by reference, so the mutex and the set are declared outside the block whose
            // end destroys the pool.
            done.push_back(pool.submit([&] {
                std::lock_guard const lock(mutex);
                threads.insert(std::this_thread::get_id());
            }));
        }
        for (auto& each : done) {
            each.get();
        }
    }
    // Only a range can be checked: one quick thread may run all 60 functions.
    EXPECT_GE(threads.size(), 1u);
    EXPECT_LE(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, OneThreadRunsInPostingOrderAndHandsBackResults) {
    WorkerPool pool(0); // counts as one
    EXPECT_EQ(pool.getThreadCount(), 1u);
    std::vector<int> order;
    std::vector<std::future<int>> results;
    for (int task = 0; task < 5; ++task) {
        // `order` needs no lock, as a single thread does all the appending and the test reads it
        // after the last get().
        results.push_back(pool.submit([&order, task] {
            order.push_back(task);
            return task * task;
        }));
    }
    for (int task = 0; task < 5; ++task) {
        EXPECT_EQ(results[task].get(), task * task);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkerPool, DestructionRunsWhatIsStillQueuedThenJoins) {
    std::atomic<int> ran{0};
    {
        WorkerPool pool(1);
        auto gate = std::make_shared<Gate>();
        OpenAtExit const opener{gate};
        pool.post([gate] { gate->pass(); });
        for (int task = 0; task < 4; ++task) {
            pool.post([&ran] { ++ran; });
        }
        // Once the only thread is held at the gate, the four functions posted behind it must still
        // be queued, so the count of 0 below is certain.
        ASSERT_TRUE(test::eventually([&] { return gate->entered.load(); }));
        EXPECT_EQ(ran.load(), 0);
        gate->open();
    }
    // Read after the pool's destructor has joined its thread, so the count is final.
    EXPECT_EQ(ran.load(), 4);
}

TEST(WorkerPool, ADroppedFutureDoesNotWaitForItsFunction) {
    WorkerPool pool(1);
    auto gate = std::make_shared<Gate>();
    OpenAtExit const opener{gate};
    (void)pool.submit([gate] { gate->pass(); });
    // Getting here with the gate shut already shows that dropping the future did not block; a
    // future from std::async would have waited in its destructor.
    ASSERT_TRUE(test::eventually([&] { return gate->entered.load(); }));
    gate->open(); // still running when the future went: nothing waited
}

TEST(PooledTask, GetRunsTheFunctionHereWhenNoThreadOfThePoolHasStartedIt) {
    WorkerPool pool(1);
    auto gate = std::make_shared<Gate>();
    OpenAtExit const opener{gate};
    pool.post([gate] { gate->pass(); }); // the pool's only thread is busy
    ASSERT_TRUE(test::eventually([&] { return gate->entered.load(); }));
    PooledTask<std::thread::id> task(pool, [] { return std::this_thread::get_id(); });
    EXPECT_EQ(task.get(), std::this_thread::get_id());
    gate->open(); // the pool then finds the task taken and skips it
}

TEST(PooledTask, GetWaitsForAFunctionThatAThreadOfThePoolRuns) {
    std::atomic<int> runs{0};
    WorkerPool pool(1);
    auto gate = std::make_shared<Gate>();
    OpenAtExit const opener{gate};
    PooledTask<std::thread::id> task(pool, [&runs, gate] {
        ++runs;
        gate->pass();
        return std::this_thread::get_id();
    });
    // The pool must have started the function before get() is called, or get() would run it on the
    // calling thread.
    ASSERT_TRUE(test::eventually([&] { return gate->entered.load(); }));
    // This get() blocks until the gate opens, so it runs on another thread while this one opens
    // it.
    auto taken = std::async(std::launch::async, [&task] { return task.get(); });
    gate->open();
    EXPECT_NE(taken.get(), std::this_thread::get_id());
    EXPECT_EQ(runs.load(), 1);
}

TEST(PooledTask, TasksThatWaitForTasksOfTheirOwnPoolFinish) {
    // Every thread of the pool waits for tasks queued behind it: each runs
    // them itself.
    WorkerPool pool(2);
    std::vector<std::future<int>> outer;
    for (int decision = 0; decision < 4; ++decision) {
        outer.push_back(pool.submit([&pool, decision] {
            std::vector<PooledTask<int>> inner;
            for (int part = 0; part < 3; ++part) {
                // The vector may move earlier tasks as it grows, while the pool already has them
                // queued or running.
                inner.emplace_back(pool, [decision, part] { return decision * 10 + part; });
            }
            int sum = 0;
            for (auto& each : inner) {
                sum += each.get();
            }
            return sum;
        }));
    }
    for (int decision = 0; decision < 4; ++decision) {
        // The parts add up to 3 * (decision * 10) + 0 + 1 + 2; for decision 2 that is 20 + 21 + 22
        // = 63.
        EXPECT_EQ(outer[decision].get(), decision * 30 + 3);
    }
}

} // namespace
