/*
 * Follows results sent for an ads plugin to the listener set on it, which runs on the reporting
 * thread, not the main one. The tests set a listener, send results from the Java side or straight
 * through deliverPluginResult, then count or collect what arrives. The listeners write to locals
 * of the test, so reporting has to be over before those locals are read or go out of scope.
 */
#include "../PluginTestFixture.h"
#include "stage/base/MainThreadQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Result {
    int code;
    std::string message;
    bool operator==(const Result&) const = default;
};

class AdsResults : public PluginTest {
protected:
    void TearDown() override {
        // A task left in the shared queue holds references to a finished test's locals, so running
        // it in a later test would write to dead memory.
        stage::MainThreadQueue::getInstance().clear();
        PluginTest::TearDown();
    }
};

TEST_F(AdsResults, ArriveOnAnotherThreadAndReachTheMainThreadThroughTheQueue) {
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    const auto mainThread = std::this_thread::get_id();
    std::thread::id reportingThread;
    std::vector<Result> onMain;
    // What an ad adapter does: copy the report into a task for the main thread.
    admob->setAdsResultListener([&](int code, const std::string& message) {
        reportingThread = std::this_thread::get_id();
        // code and message are copied because the task runs after the listener has returned, when
        // the string it was given may be gone. onMain can stay a reference, since runPending() is
        // called below while it still lives.
        stage::MainThreadQueue::getInstance().post([&onMain, code, message] {
            onMain.push_back({code, message});
        });
    });
    javaSide->sendAdsResult("AdsAdmob", 63, "closed");
    javaSide->sendAdsResult("AdsAdmob", -12345, "");
    EXPECT_NE(reportingThread, mainThread);
    EXPECT_TRUE(onMain.empty());
    stage::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(onMain, (std::vector<Result>{{63, "closed"}, {-12345, ""}}));
}

TEST_F(AdsResults, ManyThreadsAtOnceEachReportOnce) {
    auto* unity = manager->loadPlugin<stage::AdsPlugin>("AdsUnity");
    std::atomic<int> delivered{0}, sum{0};
    unity->setAdsResultListener([&](int code, const std::string&) {
        ++delivered;
        sum += code;
    });
    std::vector<std::thread> reporters;
    for (int t = 0; t < 4; ++t) {
        reporters.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                javaSide->sendAdsResult("AdsUnity", 74 + t, "video");
            }
        });
    }
    for (auto& reporter : reporters) {
        reporter.join();
    }
    EXPECT_EQ(delivered, 100);
    // 25 reports from each of four threads: 25 * 302 = 7550. A lost or doubled report changes both
    // totals, a mixed-up code only the sum.
    EXPECT_EQ(sum, 25 * (74 + 75 + 76 + 77));
}

TEST_F(AdsResults, ReplacingTheListenerWhileReportsArriveIsSafe) {
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    std::atomic<int> first{0}, second{0};
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        for (int i = 0; i < 200 && !done; ++i) {
            stage::deliverPluginResult("AdsAdmob", 75, "reward");
        }
    });
    for (int i = 0; i < 50; ++i) {
        admob->setAdsResultListener([&](int, const std::string&) { ++first; });
        admob->setAdsResultListener([&](int, const std::string&) { ++second; });
    }
    done = true;
    // After the join no late report can raise first once its value is kept in before.
    reporter.join();
    // Once set, the last listener alone receives what follows.
    const int before = first;
    // Sent after the join, so second reaches 1 even if the reporter never ran during the swaps.
    stage::deliverPluginResult("AdsAdmob", 75, "reward");
    EXPECT_EQ(first, before);
    EXPECT_GE(second, 1);
}

TEST_F(AdsResults, AreDroppedOnceThePluginIsUnloadedOrTheManagerEnds) {
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    int calls = 0;
    admob->setAdsResultListener([&](int, const std::string&) { ++calls; });
    manager->unloadPlugin("AdsAdmob");
    javaSide->sendAdsResult("AdsAdmob", 63, "");
    // A second load with its own listener lets the one count cover both endings: unloadPlugin()
    // for the first listener, end() for the second.
    admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    admob->setAdsResultListener([&](int, const std::string&) { ++calls; });
    stage::PluginManager::end();
    javaSide->sendAdsResult("AdsAdmob", 63, "");
    javaSide->sendAdsResult("NoSuchPlugin", 63, "");
    EXPECT_EQ(calls, 0);
}

} // namespace
