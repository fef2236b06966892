// The Unity Ads service over the desktop stand-in.

#include "AdsFixture.h"
#include "services/UnityAds.h"
#include "stage/base/Log.h"

#include <memory>

namespace {

using adstest::Rewards;
using kartoval::UnityAds;
using Lines = std::vector<std::string>;

// Every test makes the service with the same placement names, which then show up after the method
// name in the recorded calls.
class Unity : public adstest::AdsTest {
protected:
    std::unique_ptr<UnityAds> make() {
        return std::make_unique<UnityAds>("game", "banner", "video", "rewardedVideo");
    }
    // Tests follow a report with runMainThread() before they look at what the callbacks did.
    void report(int code) { javaSide->sendAdsResult("AdsUnity", code, ""); }
};

TEST_F(Unity, ConstructionConfiguresTheNetworkAndTheCallsUsePlacements) {
    auto ads = make();
    const auto configured = javaSide->callsTo("AdsUnity");
    // Stops the test on a wrong count, since the first element is read right after.
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].method, "configDeveloperInfo");
    EXPECT_EQ(configured[0].params[0].getTextMap(),
              (stage::PluginParam::TextMap{{"IsTest", "False"}, {"UnityAdsAppID", "game"}}));
    javaSide->clearCalls();
    ads->showBannerAd();
    ads->hideBannerAd();
    EXPECT_FALSE(ads->hasBannerAd());
    ads->showNativeExpressAd(100, 100, 0, 0);
    ads->hideNativeExpressAd();
    EXPECT_FLOAT_EQ(ads->getBannerAdSize().width, 0);
    EXPECT_FLOAT_EQ(ads->getBannerAdSize().height, 0);
    // Three plugin calls are all that remains: the native express pair and the size queries add
    // none, and the size is zero by zero.
    EXPECT_EQ(callsTo("AdsUnity"), (Lines{"showBanner banner", "hideBanner", "hasBanner banner"}));
    ads.reset();
    EXPECT_FALSE(javaSide->isOpen("AdsUnity"));
}

TEST_F(Unity, WithNoAdReadyTheCallbackRunsAtOnceAndNothingLoads) {
    auto ads = make();
    // Drops the configuration call made by the constructor, so the list below holds the answers'
    // calls alone.
    javaSide->clearCalls();
    expectAnsweredAtOnceWithoutAnAd(*ads);
    // One readiness query per kind of ad, and no show or cache call after it.
    EXPECT_EQ(callsTo("AdsUnity"),
              (Lines{"hasInterstitial video", "hasRewardedVideo rewardedVideo"}));
}

TEST_F(Unity, ShownAdsEndOnTheirReportsAndARewardIsGrantedOnce) {
    auto ads = make();
    ready("AdsUnity", "hasInterstitial");
    ready("AdsUnity", "hasRewardedVideo");
    int ended = 0;
    Rewards rewards;
    ads->showInterstitialAd([&] { ++ended; });
    ads->showRewardedVideo(rewards.callback("r1"));
    ads->showRewardedVideo(rewards.callback("r2"));
    EXPECT_EQ(callsOf("AdsUnity", "showInterstitial"), Lines{"showInterstitial video"});
    // The second request reaches the plugin although the first still waits for its answer.
    EXPECT_EQ(callsOf("AdsUnity", "showRewardedVideo").size(), 2u);
    // The repeated earned report must not pay out twice or spill over to the next request: r1 gets
    // its one "+", and r2 keeps waiting.
    report(kartoval::RewardedVideoEarned);
    report(kartoval::RewardedVideoEarned);
    report(kartoval::InterstitialClosed);
    runMainThread();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rewards.entries, Lines{"r1 +"});
    report(kartoval::RewardedVideoClosed);
    report(kartoval::RewardedVideoClosed);
    runMainThread();
    // The two closing reports add a single entry, the refusal of r2; r1 was already answered and
    // is not answered again.
    EXPECT_EQ(rewards.entries, (Lines{"r1 +", "r2 -"}));
    EXPECT_TRUE(callsOf("AdsUnity", "cacheRewardedVideo").empty()) << "the network loads itself";
}

TEST_F(Unity, WithoutThePluginItActsAsTheNullService) {
    // This has to come before make(), because the missing plugin is expected in the log as soon as
    // the constructor returns.
    stage::setJavaSide(std::make_shared<adstest::JavaSideWithoutPlugins>());
    stage::LogCapture log;
    auto ads = make();
    EXPECT_TRUE(log.contains("no Unity Ads plugin"));
    expectAnsweredAtOnceWithoutAnAd(*ads);
    EXPECT_FALSE(ads->hasBannerAd());
    ads->showBannerAd();
    ads->hideBannerAd();
    // Flushing with no callback waiting must simply return.
    ads->flushRewardedVideoCallbacks(false);
}

} // namespace
