#include "stage/base/BackgroundQueue.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stagetest/MainThreadWait.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class BackgroundQueueTest : public ::testing::Test {
protected:
    void TearDown() override { stage::MainThreadQueue::getInstance().clear(); }

    const std::thread::id mainThread = std::this_thread::get_id();
};

// Jobs from several threads each run once, off the main thread, one at a
// time and each thread's in its posting order; what they hand back arrives
// on the main thread.
TEST_F(BackgroundQueueTest, JobsRunOneAtATimeOffTheMainThreadInPostingOrder) {
    stage::BackgroundQueue queue;
    constexpr int senders = 3;
    constexpr int jobs = 50;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> onMain{0};
    std::vector<std::vector<int>> ran(senders);
    std::vector<int> handedBack;
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([&, s] {
            for (int i = 0; i < jobs; ++i) {
                queue.post([&, s, i] {
                    if (++inside > 1) {
                        ++overlaps;
                    }
                    if (std::this_thread::get_id() == mainThread) {
                        ++onMain;
                    }
                    ran[s].push_back(i);
                    --inside;
                    stage::MainThreadQueue::getInstance().post([&, s, i] {
                        EXPECT_EQ(std::this_thread::get_id(), mainThread);
                        handedBack.push_back(s * jobs + i);
                    });
                });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(stagetest::pumpUntil([&] { return handedBack.size() == senders * jobs; }));
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(onMain, 0);
    for (const std::vector<int>& each : ran) {
        ASSERT_EQ(each.size(), static_cast<size_t>(jobs));
        for (int i = 0; i < jobs; ++i) {
            EXPECT_EQ(each[i], i);
        }
    }
}

// Cancelling drops what has not started and waits for the job that runs;
// the queue then takes new jobs. Destroying it does the same.
TEST_F(BackgroundQueueTest, CancellingDropsWhatWaitsAndWaitsForWhatRuns) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        auto queue = std::make_unique<stage::BackgroundQueue>();
        std::promise<void> started;
        std::promise<void> release;
        std::atomic<bool> firstDone{false};
        std::atomic<int> laterRan{0};
        queue->post([&] {
            started.set_value();
            release.get_future().wait();
            firstDone = true;
        });
        for (int i = 0; i < 3; ++i) {
            queue->post([&] { ++laterRan; });
        }
        started.get_future().wait();
        stage::BackgroundQueue* const running = queue.get();
        EXPECT_EQ(running->pendingCount(), 4u);
        std::thread stopper([&] {
            if (destroy) {
                queue.reset();
            } else {
                running->cancelPending();
            }
        });
        // The waiting jobs are dropped at once; the running one goes on
        // until it is released (the queue lives until then, either way).
        while (running->pendingCount() != 1) {
            std::this_thread::yield();
        }
        release.set_value();
        stopper.join();
        EXPECT_TRUE(firstDone);
        EXPECT_EQ(laterRan, 0);
        if (!destroy) {
            EXPECT_EQ(queue->pendingCount(), 0u);
            std::atomic<bool> after{false};
            queue->post([&] { after = true; });
            ASSERT_TRUE(stagetest::pumpUntil([&] { return after.load(); }));
        }
    }
}

TEST_F(BackgroundQueueTest, AJobThatThrowsIsLoggedAndTheNextRuns) {
    stage::LogCapture log;
    stage::BackgroundQueue queue;
    std::atomic<bool> next{false};
    queue.post([] { throw std::runtime_error("broken picture"); });
    queue.post([&] { next = true; });
    ASSERT_TRUE(stagetest::pumpUntil([&] { return next.load(); }));
    EXPECT_TRUE(log.contains("a job failed: broken picture"));
}

} // namespace
