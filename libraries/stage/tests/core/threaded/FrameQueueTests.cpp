/*
 * Races four posting threads against a loop of director frames that empties the queue, then checks
 * what arrived. The lists need no lock because the posted functions alone fill them, on the main
 * thread.
 */
#include "StageFixture.h"
#include "stage/base/MainThreadQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using stagetest::StageTest;

// Workers post while the main thread runs frames: every function runs once,
// on the main thread, each worker's in its posting order.
TEST_F(StageTest, FunctionsPostedFromWorkersRunInFramesOnTheMainThread) {
    runScene();
    constexpr int workers = 4;
    constexpr int posts = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(workers);
    std::atomic<int> offThread{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < posts; ++i) {
                stage::MainThreadQueue::getInstance().post([&, w, i] {
                    if (std::this_thread::get_id() != mainThread) {
                        ++offThread;
                    }
                    seen[w].push_back(i);
                });
            }
            // Counted after the last post, so a worker seen as finished adds nothing more to the
            // queue.
            ++finished;
        });
    }
    size_t total = 0;
    // Both conditions are needed: the queue may be empty for a moment between posts. The finished
    // count is read first, so an empty queue after it is final.
    while (finished < workers || stage::MainThreadQueue::getInstance().pendingCount() > 0) {
        director().runFrame(stagetest::frame);
        std::this_thread::yield();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    director().runFrame(stagetest::frame);
    for (const auto& list : seen) {
        total += list.size();
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i], static_cast<int>(i));
        }
    }
    EXPECT_EQ(total, static_cast<size_t>(workers * posts));
    EXPECT_EQ(offThread, 0);
}

} // namespace
