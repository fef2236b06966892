// The AdMob ad service over the desktop stand-in: its calls in order, results
// tied to their requests, id rotation, the no-ad path and a missing plugin.

#include "AdsFixture.h"
#include "services/GoogleAds.h"
#include "stage/base/Log.h"

#include <memory>

namespace {

using adstest::Rewards;
using kartoval::GoogleAds;
using Lines = std::vector<std::string>;

// Makes the service with one id for each kind of ad unless a test gives others, and reports
// results in the network's place. A reported result is only posted: it takes effect when a test
// runs the main thread for a frame.
class Admob : public adstest::AdsTest {
protected:
    std::unique_ptr<GoogleAds> make(std::vector<std::string> interstitials = {"I"},
                                    std::vector<std::string> rewarded = {"R"}) {
        return std::make_unique<GoogleAds>("app", "banner", "express", "advanced", interstitials,
                                           rewarded);
    }
    void report(int code) { javaSide->sendAdsResult("AdsAdmob", code, ""); }
};

TEST_F(Admob, ConstructionInitialisesLoadsAndPlacesTheBannerWithoutShowingIt) {
    auto ads = make();
    // The banner goes to the bottom edge: it is 50 dp high at 2 pixels a dp, so its top is at 640
    // - 100 = 540. It is as wide as the 960-pixel screen, which leaves x at 0.
    EXPECT_EQ(callsTo("AdsAdmob"),
              (Lines{"initialize app", "loadInterstitialAd I", "loadRewardedAd R",
                     "createBannerAd banner, -1, -2", "getRealScreenWidthInPixels",
                     "getRealScreenHeightInPixels", "getSizeInPixels -1", "getSizeInPixels -2",
                     "moveAd banner, 0, 540"}));
    for (const auto& call : javaSide->callsTo("AdsAdmob")) {
        EXPECT_TRUE(call.understood) << call.method;
    }
    javaSide->clearCalls();
    ads->showBannerAd();
    ads->hideBannerAd();
    EXPECT_EQ(callsTo("AdsAdmob"), (Lines{"showAd banner", "hideAd banner"}));
    ads.reset();
    // Destroying the service also closes its plugin.
    EXPECT_FALSE(javaSide->isOpen("AdsAdmob"));
}

// A Java side that reports while the first ads load: the listener is already
// there, so the report is acted on.
TEST_F(Admob, AResultReportedDuringTheFirstLoadIsNotLost) {
    bool reported = false;
    javaSide->setAnswer("AdsAdmob", "loadRewardedAd", [&](const std::vector<stage::PluginParam>&) {
        // The report causes another load, which calls this same answer again; without the flag
        // each reload would report one more close.
        if (!reported) {
            reported = true;
            stage::deliverPluginResult("AdsAdmob", kartoval::RewardedVideoClosed, "no fill");
        }
        return stage::PluginValue();
    });
    auto ads = make();
    runMainThread();
    // One load from the construction and one because the reported close was handled.
    EXPECT_EQ(callsOf("AdsAdmob", "loadRewardedAd"),
              (Lines{"loadRewardedAd R", "loadRewardedAd R"}));
}

TEST_F(Admob, LoadsRotateThroughTheIdsInTheirOrder) {
    // Two ids and three loads: A at construction, B after the first close, and A again once the
    // list is used up.
    auto ads = make({"A", "B"}, {});
    report(kartoval::InterstitialClosed);
    runMainThread();
    report(kartoval::InterstitialClosed);
    runMainThread();
    EXPECT_EQ(callsOf("AdsAdmob", "loadInterstitialAd"),
              (Lines{"loadInterstitialAd A", "loadInterstitialAd B", "loadInterstitialAd A"}));
    EXPECT_TRUE(callsOf("AdsAdmob", "loadRewardedAd").empty()) << "no ids, nothing loaded";
}

TEST_F(Admob, WithNoAdReadyTheCallbackRunsAtOnceAndTheNextAdLoads) {
    auto ads = make();
    javaSide->clearCalls();
    // For each kind the service asks whether an ad is ready, gets no, answers the callback inside
    // the call and starts a load, so that a later request may find one.
    expectAnsweredAtOnceWithoutAnAd(*ads);
    EXPECT_EQ(callsTo("AdsAdmob"), (Lines{"hasInterstitialAd", "loadInterstitialAd I",
                                          "hasRewardedAd", "loadRewardedAd R"}));
}

TEST_F(Admob, AShownInterstitialEndsWhenTheNetworkReportsItClosed) {
    auto ads = make();
    ready("AdsAdmob", "hasInterstitialAd");
    int ended = 0;
    ads->showInterstitialAd([&] { ++ended; });
    // Adds 10 where the first callback adds 1, so a total of 11 proves that both ran exactly once.
    // A single close answers both waiting requests.
    ads->showInterstitialAd([&] { ended += 10; });
    EXPECT_EQ(callsOf("AdsAdmob", "showInterstitialAd").size(), 2u);
    report(kartoval::InterstitialClosed);
    EXPECT_EQ(ended, 0) << "results wait for the main thread";
    runMainThread();
    EXPECT_EQ(ended, 11);
    // Nothing is waiting any more, so another close must leave the total at 11.
    report(kartoval::InterstitialClosed);
    report(12345);
    runMainThread();
    EXPECT_EQ(ended, 11) << "each callback runs once; unknown codes are ignored";
}

// A number of waiting requests, the codes reported to them in order, and what their callbacks must
// have been told. The last field counts the loads that the codes cause.
struct RewardCase {
    const char* name;
    int requests;
    std::vector<int> codes;
    Lines told;
    size_t rewardedLoads; // after construction's
};

// GoogleTest finds this by its name and prints the case's name in failure messages in place of the
// raw bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << c.name;
}

class AdmobRewards : public Admob, public ::testing::WithParamInterface<RewardCase> {};

// One reward per video watched, to the request that is waiting longest.
TEST_P(AdmobRewards, AResultAnswersTheRequestsWaitingForIt) {
    const RewardCase& c = GetParam();
    auto ads = make();
    ready("AdsAdmob", "hasRewardedAd");
    Rewards rewards;
    for (int i = 0; i < c.requests; ++i) {
        ads->showRewardedVideo(rewards.callback("r" + std::to_string(i + 1)));
    }
    for (int code : c.codes) {
        // The codes are all posted before the frame runs, so they are handled one after another in
        // a single pass.
        report(code);
    }
    runMainThread();
    EXPECT_EQ(rewards.entries, c.told);
    // The 1 is the load made at construction.
    EXPECT_EQ(callsOf("AdsAdmob", "loadRewardedAd").size(), 1 + c.rewardedLoads);
}

// Code 75 is an earned reward and 74 a close. A reward answers the longest-waiting request with
// true, and a close answers what is left with false and loads the next ad. So with two requests,
// 75 then 74 gives "r1 +" and "r2 -". A repeated 75 without a close between belongs to the same
// video and must not reward the second request.
INSTANTIATE_TEST_SUITE_P(
    Codes, AdmobRewards,
    ::testing::Values(RewardCase{"earned then closed", 1, {75, 74}, {"r1 +"}, 1},
                      RewardCase{"closed early", 1, {74}, {"r1 -"}, 1},
                      RewardCase{"earned, not yet closed", 1, {75}, {"r1 +"}, 0},
                      RewardCase{"a duplicate reward", 1, {75, 75, 74}, {"r1 +"}, 1},
                      RewardCase{"two requests, one video", 2, {75, 74}, {"r1 +", "r2 -"}, 1},
                      RewardCase{"two requests, a duplicate reward", 2, {75, 75}, {"r1 +"}, 0},
                      RewardCase{"a close with nothing waiting", 0, {74}, {}, 1},
                      RewardCase{"a stray reward with nothing waiting", 0, {75}, {}, 0}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "closed early"
        // becomes "closed_early".
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// A report that arrived before a request was made belongs to an earlier ad.
TEST_F(Admob, AResultThatArrivedBeforeARequestDoesNotAnswerIt) {
    auto ads = make();
    ready("AdsAdmob", "hasRewardedAd");
    ready("AdsAdmob", "hasInterstitialAd");
    // Both results are posted while no request is waiting.
    report(kartoval::RewardedVideoEarned);
    report(kartoval::InterstitialClosed);
    Rewards rewards;
    int ended = 0;
    ads->showRewardedVideo(rewards.callback("late"));
    ads->showInterstitialAd([&] { ++ended; });
    // The old results are handled only now, with the new requests already waiting. What counts is
    // when a result arrived, not when it is handled.
    runMainThread();
    EXPECT_TRUE(rewards.entries.empty());
    EXPECT_EQ(ended, 0);
    // Reports that arrive after the requests do answer them, which shows that the requests were
    // kept and not lost.
    report(kartoval::RewardedVideoEarned);
    report(kartoval::InterstitialClosed);
    runMainThread();
    EXPECT_EQ(rewards.entries, Lines{"late +"});
    EXPECT_EQ(ended, 1);
}

// A callback that asks for the next ad, or flushes, while the queue is being
// answered: the new request waits for its own report.
TEST_F(Admob, CallbacksMayAskForAnotherAdOrFlushWhileTheQueueIsAnswered) {
    auto ads = make();
    ready("AdsAdmob", "hasInterstitialAd");
    Lines journal;
    // The first callback adds a request and flushes while "second" is still to be answered. The
    // inner flush reaches the new request only, so "again" comes before "second", and "second" is
    // not run twice.
    ads->showInterstitialAd([&] {
        journal.push_back("first");
        ads->showInterstitialAd([&] { journal.push_back("again"); });
        ads->flushInterstitialAdCallbacks();
    });
    ads->showInterstitialAd([&] { journal.push_back("second"); });
    report(kartoval::InterstitialClosed);
    runMainThread();
    EXPECT_EQ(journal, (Lines{"first", "again", "second"}))
        << "the flush inside answers the new request; the second runs once";

    Rewards rewards;
    ready("AdsAdmob", "hasRewardedAd");
    // Asks for the next video from inside the reward's callback, while the close of the first
    // video is already posted behind it.
    ads->showRewardedVideo([&](bool earned) {
        rewards.callback("first")(earned);
        ads->showRewardedVideo(rewards.callback("next"));
    });
    report(kartoval::RewardedVideoEarned);
    // This close belongs to the first video. It must not tell the new request that it ended
    // without a reward.
    report(kartoval::RewardedVideoClosed);
    runMainThread();
    EXPECT_EQ(rewards.entries, Lines{"first +"}) << "the next video waits for its own report";
    report(kartoval::RewardedVideoEarned);
    runMainThread();
    EXPECT_EQ(rewards.entries, (Lines{"first +", "next +"}));
}

TEST_F(Admob, AResultPostedForAServiceThatIsGoneDoesNothing) {
    auto ads = make();
    ready("AdsAdmob", "hasRewardedAd");
    Rewards rewards;
    ads->showRewardedVideo(rewards.callback("dropped"));
    report(kartoval::RewardedVideoEarned);
    // The service goes while a result for it is still in the main thread's queue, so the frame
    // below must not reach the destroyed object or its callbacks.
    ads.reset();
    runMainThread();
    EXPECT_TRUE(rewards.entries.empty()) << "waiting callbacks go with their service";
}

TEST_F(Admob, NativeAdsTakeTheIntegerPartsOfTheirConvertedRectangle) {
    auto ads = make();
    javaSide->clearCalls();
    // 2 pixels a point and 2 pixels a dp: dp = points, pixels = 2 x points.
    ads->showNativeExpressAd(150.9f, 80.99f, 10.7f, 20.2f);
    ads->hideNativeExpressAd();
    // Here 0.4 points are 0.8 pixels, which is cut to 0 and not rounded to 1. The map is compared
    // as "{map}", so its entries are not checked.
    ads->showNativeAdvancedAd(velbrook::plugin::ads::admob::NativeAdAdvancedType{1}, "layout",
                              100.5f, 50, 0.4f, 1, {{"asset_icon", "true"}});
    ads->hideNativeAdvancedAd();
    EXPECT_EQ(
        callsTo("AdsAdmob"),
        (Lines{"createNativeExpressAd express, 150, 80", "showAd express", "moveAd express, 21, 40",
               "hideAd express", "createNativeAdvancedAd advanced, 1, layout, 100, 50, {map}",
               "showAd advanced", "moveAd advanced, 0, 2", "hideAd advanced"}));
    for (const auto& call : javaSide->callsTo("AdsAdmob")) {
        EXPECT_TRUE(call.understood) << call.method;
    }
}

TEST_F(Admob, TheBannerSizeIsInPoints) {
    auto ads = make();
    // The stand-in's smart banner: the screen's 960 pixels by 50 dp.
    const stage::Size size = ads->getBannerAdSize();
    // 960 pixels at 2 a point are 480 points, and 50 dp are 100 pixels or 50 points.
    EXPECT_FLOAT_EQ(size.width, 480);
    EXPECT_FLOAT_EQ(size.height, 50);
}

TEST_F(Admob, WithoutThePluginItActsAsTheNullService) {
    // Must come before the service is made, since the plugin is opened during construction.
    stage::setJavaSide(std::make_shared<adstest::JavaSideWithoutPlugins>());
    stage::LogCapture log;
    auto ads = make();
    EXPECT_TRUE(log.contains("no AdMob plugin"));
    expectAnsweredAtOnceWithoutAnAd(*ads);
    EXPECT_FALSE(ads->hasInterstitialAd());
    EXPECT_FALSE(ads->hasRewardedVideo());
    EXPECT_FLOAT_EQ(ads->getBannerAdSize().width, 0);
    // From here on the calls have no result to compare: the test passes when they return without a
    // plugin to talk to.
    ads->showBannerAd();
    ads->hideBannerAd();
    ads->showNativeExpressAd(10, 10, 0, 0);
    ads->hideNativeExpressAd();
    ads->showNativeAdvancedAd({}, "layout", 10, 10, 0, 0, {});
    ads->hideNativeAdvancedAd();
    ads->loadInterstitialAd();
    ads->loadRewardedVideo();
    // Flushing with nothing waiting must be possible too, also with a reward to hand out.
    ads->flushInterstitialAdCallbacks();
    ads->flushRewardedVideoCallbacks(true);
    ads.reset();
}

} // namespace
