#include "UnityProtocolAds.h"
#include "VelbrookFixture.h"
#include "stage/base/Log.h"

namespace {

using namespace velbrook::plugin;
using ads::UnityProtocolAds;

class Unity : public VelbrookTest {
protected:
    UnityProtocolAds* unity() {
        return manager()->loadAdsPlugin<UnityProtocolAds>(AdsPluginType::Unity);
    }
};

TEST_F(Unity, ConfigurationGoesToConfigDeveloperInfoWithCapitalisedWords) {
    unity()->configureAds("1234567", false);
    unity()->configureAds("1234567", true);
    const auto calls = javaSide->callsTo("AdsUnity");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "configDeveloperInfo");
    EXPECT_TRUE(calls[0].understood);
    using Map = stage::PluginParam::TextMap;
    // The whole map is compared, so an extra key would fail the test as well as a wrong value.
    EXPECT_EQ(calls[0].params[0].getTextMap(),
              (Map{{"IsTest", "False"}, {"UnityAdsAppID", "1234567"}}));
    EXPECT_EQ(calls[1].params[0].getTextMap().at("IsTest"), "True");
}

TEST_F(Unity, ZoneOperationsPassTheZoneAsItStands) {
    // Only this query is given an answer. The other two must then come back false, which shows
    // that an unanswered query counts as no ad.
    javaSide->setAnswer("AdsUnity", "hasRewardedVideo", stage::PluginValue(true));
    UnityProtocolAds* plugin = unity();
    EXPECT_FALSE(plugin->hasBanner("banner"));
    plugin->showBanner("banner");
    plugin->hideBanner();
    // An empty zone must still be sent as one empty text. That differs from hideBanner(), which
    // sends no argument at all; calls 3 and 2 below check the two cases.
    plugin->cacheBanner("");
    EXPECT_FALSE(plugin->hasInterstitial("video"));
    plugin->showInterstitial("video");
    plugin->cacheInterstitial("video");
    EXPECT_TRUE(plugin->hasRewardedVideo("rewardedVideo"));
    plugin->showRewardedVideo("rewardedVideo");
    plugin->cacheRewardedVideo("rewardedVideo");
    const auto calls = javaSide->callsTo("AdsUnity");
    ASSERT_EQ(calls.size(), 10u);
    for (const auto& call : calls) {
        EXPECT_TRUE(call.understood) << call.method;
    }
    EXPECT_TRUE(calls[2].params.empty());
    EXPECT_EQ(calls[3].params, std::vector<stage::PluginParam>{std::string()});
    EXPECT_EQ(calls[8].params, std::vector<stage::PluginParam>{std::string("rewardedVideo")});
}

// A Java side whose Unity plugin lacks the configuration method.
class BareJavaPlugin : public stage::JavaPlugin {
public:
    stage::PluginValue call(const std::string&, stage::PluginResultKind,
                            const std::vector<stage::PluginParam>&) override {
        return {};
    }
    bool callDirect(const std::string&, const std::string&,
                    const stage::PluginParam::TextMap&) override {
        // False reports that the method was not found, and configureAds() turns it into the
        // warning.
        return false;
    }
};

class BareJavaSide : public stage::DesktopJavaSide {
public:
    std::shared_ptr<stage::JavaPlugin> openPlugin(const std::string&) override {
        return std::make_shared<BareJavaPlugin>();
    }
};

TEST_F(Unity, WithoutTheConfigurationMethodNothingIsConfiguredAndItIsLogged) {
    stage::setJavaSide(std::make_shared<BareJavaSide>());
    stage::LogCapture log;
    unity()->configureAds("1234567", false);
    EXPECT_TRUE(log.contains("no configDeveloperInfo"));
    EXPECT_FALSE(log.contains("1234567")) << "the game id is never logged";
}

} // namespace
