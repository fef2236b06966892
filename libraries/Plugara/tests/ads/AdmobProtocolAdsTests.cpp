#include "AdmobProtocolAds.h"
#include "NativeAdAdvancedDetailBuilder.h"
#include "VelbrookFixture.h"

namespace {

using namespace velbrook::plugin;
using ads::AdmobProtocolAds;
using Position = std::pair<int, int>;

class Admob : public VelbrookTest {
protected:
    // Asks the manager on each call. Tests depend on repeated calls sharing state: a size recorded
    // through one admob() is read back through the next.
    AdmobProtocolAds* admob() {
        return manager()->loadAdsPlugin<AdmobProtocolAds>(AdsPluginType::Admob);
    }
    // A screen of width x height pixels on which every ad is adWidth x adHeight.
    void screen(int width, int height, int adWidth, int adHeight) {
        javaSide->setAnswer("AdsAdmob", "getRealScreenWidthInPixels", stage::PluginValue(width));
        javaSide->setAnswer("AdsAdmob", "getRealScreenHeightInPixels", stage::PluginValue(height));
        javaSide->setAnswer("AdsAdmob", "getSizeInPixels",
                            [adWidth, adHeight](const std::vector<stage::PluginParam>& params) {
                                // The argument is the requested dimension. -1 gets the ad's width
                                // and everything else, such as -2, gets its height, so a test can
                                // tell which dimension was asked for.
                                return stage::PluginValue(params[0].getInteger() == -1 ? adWidth
                                                                                       : adHeight);
                            });
    }
};

TEST_F(Admob, PositionCodesPlaceTheAdOnTheScreen) {
    // An ad as wide as the screen makes x 0 whether it is left, centred or right. Only y varies:
    // the middle is (1920 - 168) / 2 = 876 and the bottom is 1920 - 168 = 1752.
    screen(1080, 1920, 1080, 168);
    struct Case {
        int code;
        Position expected;
    };
    for (const Case& c : {Case{0, {0, 876}}, Case{1, {0, 0}}, Case{4, {0, 1752}},
                          Case{5, {0, 1752}}, Case{6, {0, 1752}}, Case{7, {0, 0}}}) {
        EXPECT_EQ(admob()->computeAdViewPosition(c.code, -1, -2), c.expected) << c.code;
    }
    // Replaces the earlier answers with a narrow ad on an odd width, so x matters too. The centre
    // is (1081 - 100) / 2 = 490.5, cut to 490; the right edge is 1081 - 100 = 981; the middle
    // height is (1920 - 50) / 2 = 935.
    screen(1081, 1920, 100, 50);
    EXPECT_EQ(admob()->computeAdViewPosition(1, -1, -2), Position(490, 0)) << "truncated";
    EXPECT_EQ(admob()->computeAdViewPosition(3, -1, -2), Position(981, 0));
    EXPECT_EQ(admob()->computeAdViewPosition(0, -1, -2), Position(490, 935));
}

// moveAd() gets only an id and a position here, so it has to look up the -1 x -2 stored at
// creation and ask Java for the pixel size before it can compute a place.
TEST_F(Admob, MovingByPositionUsesTheRecordedSize) {
    screen(1080, 1920, 1080, 168);
    admob()->createBannerAd("banner", -1, -2);
    // Drops the creation call so that the indexes below count from the first call moveAd() makes.
    javaSide->clearCalls();
    admob()->moveAd("banner", AdmobProtocolAds::Bottom);
    EXPECT_EQ(methodsOf("AdsAdmob"),
              (std::vector<std::string>{"getRealScreenWidthInPixels", "getRealScreenHeightInPixels",
                                        "getSizeInPixels", "getSizeInPixels", "moveAd"}));
    const auto calls = javaSide->callsTo("AdsAdmob");
    EXPECT_EQ(calls[2].params[0].getInteger(), -1);
    EXPECT_EQ(calls[3].params[0].getInteger(), -2);
    // The bottom position becomes plain coordinates before it reaches Java: x = (1080 - 1080) / 2
    // = 0 and y = 1920 - 168 = 1752.
    EXPECT_EQ(calls[4].params, (std::vector<stage::PluginParam>{std::string("banner"), 0, 1752}));
    for (const auto& call : calls) {
        EXPECT_TRUE(call.understood) << call.method;
    }
}

TEST_F(Admob, ARecreatedAdTakesItsNewSizeAndADestroyedOneHasNone) {
    admob()->createBannerAd("banner", 320, 50);
    EXPECT_EQ(admob()->getAdSize("banner"), ads::AdSizePair(320, 50));
    admob()->createBannerAd("banner", 728, 90);
    EXPECT_EQ(admob()->getAdSize("banner"), ads::AdSizePair(728, 90));
    admob()->destroyAd("banner");
    EXPECT_EQ(admob()->getAdSize("banner"), ads::AdSizePair(0, 0));
    // No size query appears in the list, so getAdSize() answers from the recorded sizes alone. An
    // id without a record reads as 0 x 0.
    EXPECT_EQ(methodsOf("AdsAdmob"),
              (std::vector<std::string>{"createBannerAd", "createBannerAd", "destroyAd"}));
}

// The bridge may build a reloaded plugin at the same address: it must start
// without the old object's sizes and ids.
TEST_F(Admob, UnloadingForgetsTheObjectsSizesAndIds) {
    AdmobProtocolAds* first = admob();
    first->showBannerAd("banner", 320, 50);
    // Without an entry at this point, the zero count after unloading would prove nothing.
    ASSERT_EQ(ads::instanceData().count(first), 1u);
    manager()->unloadAdsPlugin(AdsPluginType::Admob);
    // From here on the old pointer serves only as a map key; the object is gone and must not be
    // dereferenced.
    EXPECT_EQ(ads::instanceData().count(first), 0u);

    AdmobProtocolAds* second = admob();
    EXPECT_EQ(second->getAdSize("banner"), ads::AdSizePair(0, 0));
    javaSide->clearCalls();
    // This call takes no id and sends the remembered one, so its first argument shows whether
    // anything was left over.
    second->hideBannerAd();
    EXPECT_EQ(javaSide->callsTo("AdsAdmob").at(0).params[0].getText(), "")
        << "no banner id is inherited";
}

TEST_F(Admob, BannerAndNativeExpressHelpersRememberTheirAd) {
    screen(1080, 1920, 1080, 168);
    // A show helper creates, shows and then moves the ad, in that order. The hide helpers take no
    // id and must find the ad last shown of their own kind.
    admob()->showBannerAd("banner", AdmobProtocolAds::AdSize::SmartBanner, AdmobProtocolAds::Top);
    admob()->hideBannerAd();
    admob()->showNativeExpressAd("native", 300, 250, 10, 20);
    admob()->hideNativeExpressAd();
    // The native ad shown in between must not replace the banner. Had its 300 x 250 been used,
    // both answers would be 168, because only -1 is answered with 1080.
    EXPECT_EQ(admob()->getBannerWidthInPixels(), 1080);
    EXPECT_EQ(admob()->getBannerHeightInPixels(), 168);
    std::vector<std::string> sent;
    for (const auto& call : javaSide->callsTo("AdsAdmob")) {
        // Leaves out the screen and size queries, and makes sure params[0] is read only from calls
        // whose first argument is an ad id.
        if (call.method == "createBannerAd" || call.method == "createNativeExpressAd" ||
            call.method == "showAd" || call.method == "hideAd" || call.method == "moveAd") {
            sent.push_back(call.method + " " + call.params[0].getText());
        }
    }
    EXPECT_EQ(sent,
              (std::vector<std::string>{"createBannerAd banner", "showAd banner", "moveAd banner",
                                        "hideAd banner", "createNativeExpressAd native",
                                        "showAd native", "moveAd native", "hideAd native"}));
    EXPECT_EQ(std::string(AdmobProtocolAds::AdSize::SmartBanner), "6");
    EXPECT_EQ(AdmobProtocolAds::AdSize::Leaderboard.width, 728);
}

TEST_F(Admob, EveryOperationReachesItsJavaMethodWithTheDeclaredKinds) {
    AdmobProtocolAds* plugin = admob();
    plugin->initialize("app");
    plugin->addTestDevice("hash");
    plugin->configMediationAdColony({{"key", "value"}});
    plugin->createNativeExpressAd("native", 300, 250);
    plugin->createNativeAdvancedAd("advanced", ads::admob::NativeAdAdvancedType{2}, "layout", 300,
                                   250, {{"asset_icon", "true"}});
    plugin->showAd("advanced");
    plugin->moveAd("advanced", 1, 2);
    plugin->getAdSizeInPixels("advanced");
    plugin->loadInterstitialAd("interstitial");
    plugin->hasInterstitialAd();
    plugin->showInterstitialAd();
    plugin->loadRewardedAd("rewarded");
    plugin->hasRewardedAd();
    plugin->showRewardedAd();
    for (const auto& call : javaSide->callsTo("AdsAdmob")) {
        EXPECT_TRUE(call.understood) << call.method;
    }
    // Fourteen operations make fifteen calls, because getAdSizeInPixels() asks for the width and
    // the height separately.
    EXPECT_EQ(javaSide->callsTo("AdsAdmob").size(), 15u);
}

// The switch and the view id of an asset share one key, such as asset_icon, so the order of the
// calls decides the value. Switching an asset off stores "false" and does not remove the key.
TEST(NativeAdAdvancedDetailBuilder, TheLastSetterForAnAssetWins) {
    using Builder = ads::admob::NativeAdAdvancedDetailBuilder;
    EXPECT_EQ(Builder().setUsingIcon(true).setUsingIconId("icon_view").build(),
              (Builder::Assets{{"asset_icon", "icon_view"}}));
    EXPECT_EQ(Builder().setUsingIconId("icon_view").setUsingIcon(true).build(),
              (Builder::Assets{{"asset_icon", "true"}}));
    EXPECT_EQ(Builder().setUsingHealine(false).setUsingCallToActionId("cta").build(),
              (Builder::Assets{{"asset_headline", "false"}, {"asset_call_to_action", "cta"}}));
}

} // namespace
