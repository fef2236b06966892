// Ad results reported from the Java side's own threads reach the main thread
// once each, while the main thread keeps asking for ads.

#include "../AdsFixture.h"
#include "services/GoogleAds.h"
#include "services/UnityAds.h"

#include <thread>

namespace {

// The tests here call deliverPluginResult() straight from their own std::thread objects, then use
// runMainThread() as the one place where answers may run.
class ThreadedResults : public adstest::AdsTest {};

TEST_F(ThreadedResults, ReportsFromAWorkerThreadAreHandledOnTheMainThread) {
    kartoval::UnityAds ads("game", "banner", "video", "rewardedVideo");
    ready("AdsUnity", "hasRewardedVideo");
    const auto mainThread = std::this_thread::get_id();
    // A default id stands for no thread, so the comparison at the end also fails if the callback
    // never ran.
    std::thread::id ranOn;
    bool earned = false;
    ads.showRewardedVideo([&](bool reward) {
        ranOn = std::this_thread::get_id();
        earned = reward;
    });
    std::thread([] {
        stage::deliverPluginResult("AdsUnity", kartoval::RewardedVideoEarned, "");
    }).join();
    // The worker has been joined, so its report is already delivered; still being false shows that
    // delivery alone does not run the callback.
    EXPECT_FALSE(earned);
    runMainThread();
    EXPECT_TRUE(earned);
    EXPECT_EQ(ranOn, mainThread);
}

// Three reporters, one per code, each reporting `count` times.
std::vector<std::thread> startReporters(int count) {
    std::vector<std::thread> reporters;
    for (int code : {kartoval::InterstitialClosed, kartoval::RewardedVideoEarned,
                     kartoval::RewardedVideoClosed}) {
        // Both values are captured by copy, because the thread can still be running after the loop
        // variable has changed and this function has returned.
        reporters.emplace_back([code, count] {
            for (int i = 0; i < count; ++i) {
                stage::deliverPluginResult("AdsAdmob", code, "");
                std::this_thread::yield();
            }
        });
    }
    // The caller must join these threads before the vector is destroyed or assigned over, since
    // destroying a joinable std::thread ends the process.
    return reporters;
}

void join(std::vector<std::thread>& threads) {
    for (auto& thread : threads) {
        thread.join();
    }
}

TEST_F(ThreadedResults, ManyReportersWhileTheMainThreadAsksForAds) {
    auto ads = std::make_unique<kartoval::GoogleAds>("app", "banner", "express", "advanced",
                                                     std::vector<std::string>{"I"},
                                                     std::vector<std::string>{"R"});
    ready("AdsAdmob", "hasInterstitialAd");
    ready("AdsAdmob", "hasRewardedAd");
    int interstitialsEnded = 0;
    int rewardedAnswers = 0;
    // That is 900 reports against 200 requests of each kind, so many arrive with nothing waiting
    // and must be ignored. Reporters may also finish before the loop does, leaving late requests
    // unanswered.
    auto reporters = startReporters(300);
    for (int i = 0; i < 200; ++i) {
        ads->showInterstitialAd([&] { ++interstitialsEnded; });
        ads->showRewardedVideo([&](bool) { ++rewardedAnswers; });
        runMainThread();
    }
    join(reporters);
    // One last report of each kind answers whatever still waits.
    reporters = startReporters(1);
    join(reporters);
    runMainThread();
    // A lower count means a lost answer, a higher one a request answered twice.
    EXPECT_EQ(interstitialsEnded, 200) << "every request answered exactly once";
    EXPECT_EQ(rewardedAnswers, 200);

    // The service goes while reports still arrive.
    ads->showRewardedVideo([&](bool) { ++rewardedAnswers; });
    reporters = startReporters(100);
    runMainThread();
    // Reports can be queued or still on their way at this point; the runMainThread() below handles
    // them with the service gone.
    ads.reset();
    join(reporters);
    runMainThread();
    // The last request may be answered before the reset or dropped with the service, so the total
    // is at most 200 + 1.
    EXPECT_LE(rewardedAnswers, 201);
}

} // namespace
