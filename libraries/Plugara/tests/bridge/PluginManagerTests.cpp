/*
 * Checks the plugin manager against the Java side that the fixture provides: how a plugin value
 * turns into a name, what loading and unloading open and close there, and what is left after the
 * manager ends. The tests reach the manager through manager(), and the first two call it before
 * they read the static names and registries.
 */
#include "VelbrookFixture.h"
#include "stage/base/Log.h"

namespace {

using namespace velbrook::plugin;
using Manager = VelbrookPluginManager;

TEST_F(VelbrookTest, NamesComeFromEachKindsRegistry) {
    manager();
    EXPECT_STREQ(Manager::getPluginName(AdsPluginType::Unity), "AdsUnity");
    EXPECT_STREQ(Manager::getPluginName(AdsPluginType::Admob), "AdsAdmob");
    EXPECT_STREQ(Manager::getPluginName(AnalyticsPluginType::Google), "AnalyticsGoogle");
    EXPECT_STREQ(Manager::getPluginName(UserPluginType::GooglePlus), "UserGooglePlus");
    EXPECT_STREQ(Manager::getPluginName(BaaSPluginType::Parse), "BaaSParse");
    // A value with no registered name gives null, not an empty string, so these two checks compare
    // pointers instead of text.
    EXPECT_EQ(Manager::getPluginName(IAPPluginType{0}), nullptr);
    EXPECT_EQ(Manager::getPluginName(static_cast<AdsPluginType>(7)), nullptr);
    EXPECT_STREQ(PluginTypes<AdsPluginType>::name, "PLUGIN_TYPE(Ads)");
}

TEST_F(VelbrookTest, EndMakesANewManagerWithTheSameRegistries) {
    manager();
    // Taken as a copy, so the last check does not compare the registry with itself.
    const auto before = PluginTypes<AdsPluginType>::registeredPlugins;
    // Two empty registries would also compare equal below, so the test stops here unless entries
    // exist.
    ASSERT_EQ(before.size(), 7u);
    Manager::end();
    manager();
    EXPECT_EQ(PluginTypes<AdsPluginType>::registeredPlugins, before);
}

TEST_F(VelbrookTest, LoadsAndUnloadsThroughTheBridgeByKindAndValue) {
    auto* admob = manager()->loadAdsPlugin(AdsPluginType::Admob);
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ(admob->getPluginName(), "AdsAdmob");
    EXPECT_TRUE(javaSide->isOpen("AdsAdmob"));
    auto* analytics = manager()->loadAnalyticsPlugin(AnalyticsPluginType::Google);
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(javaSide->isOpen("AnalyticsGoogle"));

    manager()->unloadAdsPlugin(AdsPluginType::Admob);
    EXPECT_FALSE(javaSide->isOpen("AdsAdmob"));
    EXPECT_TRUE(javaSide->isOpen("AnalyticsGoogle"));
    // Analytics is still loaded at this point, so the next check shows that end() closes it
    // without an unload call.
    Manager::end();
    EXPECT_FALSE(javaSide->isOpen("AnalyticsGoogle")) << "ending ends the bridge's manager";
}

TEST_F(VelbrookTest, APluginTheJavaSideLacksOrAValueWithoutANameGivesNull) {
    stage::LogCapture log;
    EXPECT_EQ(manager()->loadAdsPlugin(AdsPluginType::Chartboost), nullptr);
    EXPECT_EQ(manager()->loadIAPPlugin(IAPPluginType{0}), nullptr);
    manager()->unloadIAPPlugin(IAPPluginType{0});
    EXPECT_TRUE(log.contains("no plugin \"AdsChartboost\""));
    EXPECT_TRUE(log.contains("without a name"));
}

} // namespace
