#include "PluginTestFixture.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/plugin/PlatformProtocol.h"
#include "stage/scene/Director.h"

#include <gtest/gtest.h>
#include <thread>
#include <typeinfo>

namespace {

using stage::PluginParam;
using Kind = PluginParam::Kind;

// A typed wrapper as the ad layer writes them: operations, no data.
struct InterstitialWrapper : stage::AdsPlugin {
    bool ready() { return callBool("hasInterstitialAd"); }
    void show() { call("showInterstitialAd"); }
};

TEST_F(PluginTest, LoadsOnePluginObjectPerNameUntilUnloaded) {
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ(admob->getPluginName(), "AdsAdmob");
    EXPECT_TRUE(javaSide->isOpen("AdsAdmob"));
    EXPECT_EQ(manager->loadPlugin<stage::AdsPlugin>("AdsAdmob"), admob);
    EXPECT_EQ(manager->loadPlugin("AdsAdmob"), admob) << "the base type always fits";

    manager->unloadPlugin("AdsAdmob");
    EXPECT_FALSE(javaSide->isOpen("AdsAdmob"));
    // Unloading a plugin that is no longer loaded, or a null name, must do no harm.
    manager->unloadPlugin("AdsAdmob");
    manager->unloadPlugin(nullptr);
}

TEST_F(PluginTest, RefusesNamesItCannotLoad) {
    stage::LogCapture log;
    EXPECT_EQ(manager->loadPlugin<stage::AdsPlugin>(nullptr), nullptr);
    EXPECT_EQ(manager->loadPlugin<stage::AdsPlugin>("AdsChartboost"), nullptr);
    // Loaded first so that the next line asks for a name already held by an object of another
    // kind. That gives null instead of a pointer of the wrong type.
    ASSERT_NE(manager->loadPlugin<stage::AnalyticsPlugin>("AnalyticsGoogle"), nullptr);
    EXPECT_EQ(manager->loadPlugin<stage::AdsPlugin>("AnalyticsGoogle"), nullptr);
    EXPECT_TRUE(log.contains("without a name"));
    EXPECT_TRUE(log.contains("no plugin \"AdsChartboost\""));
    EXPECT_TRUE(log.contains("\"AnalyticsGoogle\" is already loaded as another kind"));
}

TEST_F(PluginTest, EndUnloadsEverythingAndTheNextManagerStartsEmpty) {
    manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    manager->loadPlugin<stage::AdsPlugin>("AdsUnity");
    stage::PluginManager::end();
    EXPECT_FALSE(javaSide->isOpen("AdsAdmob"));
    EXPECT_FALSE(javaSide->isOpen("AdsUnity"));
    manager = stage::PluginManager::getInstance();
    EXPECT_NE(manager->loadPlugin<stage::AdsPlugin>("AdsUnity"), nullptr);
    EXPECT_TRUE(javaSide->isOpen("AdsUnity"));
}

TEST_F(PluginTest, AWrapperIsBuiltAsItsOwnType) {
    auto* wrapper = manager->loadPlugin<InterstitialWrapper>("AdsAdmob");
    ASSERT_NE(wrapper, nullptr);
    // typeid of the dereferenced pointer gives the type of the object that was built, not just the
    // type the pointer was declared with.
    EXPECT_EQ(typeid(*wrapper), typeid(InterstitialWrapper));
    EXPECT_FALSE(wrapper->ready());
    javaSide->setAnswer("AdsAdmob", "hasInterstitialAd", stage::PluginValue(true));
    EXPECT_TRUE(wrapper->ready());
    wrapper->show();
    const auto calls = javaSide->callsTo("AdsAdmob");
    // Two calls to ready() and one to show() make 3; loading the plugin does not count as a call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].method, "showInterstitialAd");
    EXPECT_TRUE(calls[2].params.empty());
}

struct CallCase {
    const char* name;
    const char* method;
    std::vector<PluginParam> params;
    bool understood;
};

void PrintTo(const CallCase& call, std::ostream* out) {
    *out << call.name;
}

class PluginCallKinds : public PluginTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(PluginCallKinds, ReachTheJavaSideInOrderAndAreCheckedAgainstTheMethod) {
    stage::LogCapture log;
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    std::vector<PluginParam> params = GetParam().params;
    std::vector<PluginParam*> pointers;
    // The addresses are taken from the finished vector, through a reference. A loop copy would
    // leave each pointer aimed at an object that is gone, and a vector still growing could move
    // its elements.
    for (auto& param : params) {
        pointers.push_back(&param);
    }
    admob->invoke(GetParam().method, pointers);
    const auto calls = javaSide->callsTo("AdsAdmob");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, GetParam().method);
    EXPECT_EQ(calls[0].params, GetParam().params);
    EXPECT_EQ(calls[0].understood, GetParam().understood);
    EXPECT_EQ(log.contains("no Java method"), !GetParam().understood);
}

const PluginParam::TextMap kAssets = {{"asset_icon", "true"}};

// The first and fourth rows call the same method and differ in kind only at the last parameter, so
// a boolean is not accepted as an integer. The last row fails although the method exists, because
// invoke asks for no result and the result is part of the match.
INSTANTIATE_TEST_SUITE_P(
    Calls, PluginCallKinds,
    ::testing::Values(CallCase{"TextIntegerInteger", "createBannerAd", {"banner", -1, -2}, true},
                      CallCase{"NoParameters", "showRewardedAd", {}, true},
                      CallCase{"SixMixed",
                               "createNativeAdvancedAd",
                               {"id", 2, "layout", 300, 250, kAssets},
                               true},
                      CallCase{"BooleanForInteger", "createBannerAd", {"banner", 320, true}, false},
                      CallCase{"TooFew", "moveAd", {"banner", 4}, false},
                      CallCase{"UnknownMethod", "showBannerAd", {"banner"}, false},
                      CallCase{"ResultExpectedButIgnored", "hasInterstitialAd", {}, false}));

TEST_F(PluginTest, TextIntegerAndBooleanKeepTheirKindsAndOrder) {
    auto* analytics = manager->loadPlugin<stage::AnalyticsPlugin>("AnalyticsGoogle");
    // A literal and a std::string must both arrive as text.
    analytics->call("setParameter", "&cd", std::string("Home"));
    // Neither the 0 here nor the true below may change kind on the way: 0 is not false, and true
    // is not the integer 1.
    analytics->call("setLogLevel", 0);
    analytics->call("setDryRun", true);
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].params, (std::vector<PluginParam>{"&cd", "Home"}));
    EXPECT_EQ(calls[1].params[0].getKind(), Kind::Integer);
    EXPECT_EQ(calls[2].params[0].getKind(), Kind::Bool);
    for (const auto& call : calls) {
        EXPECT_TRUE(call.understood) << call.method;
    }
}

TEST_F(PluginTest, AMapIsCopiedWhenTheCallIsMade) {
    auto* analytics = manager->loadPlugin<stage::AnalyticsPlugin>("AnalyticsGoogle");
    PluginParam::TextMap hit = {{"&t", "screenview"}};
    PluginParam param(hit);
    analytics->invoke("sendHit", {&param});
    // Both the source map and the parameter are changed after the call. The record must still hold
    // "screenview", or a later change by the caller could alter a call already made.
    hit["&t"] = "event";
    param = PluginParam(hit);
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params[0].getTextMap(), (PluginParam::TextMap{{"&t", "screenview"}}));
}

TEST_F(PluginTest, ANullParameterIsRefusedAndNothingIsCalled) {
    stage::LogCapture log;
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    PluginParam id("banner");
    // The first parameter is good, yet the whole call is dropped; it is not sent with the null
    // left out.
    admob->invoke("showAd", {&id, nullptr});
    EXPECT_TRUE(javaSide->calls().empty());
    EXPECT_TRUE(log.contains("null parameter for showAd"));
}

TEST_F(PluginTest, IntegerAndBooleanAnswersComeBackUnchanged) {
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    PluginParam smartWidth(-1), smartHeight(-2), fifty(50);
    // The stand-in's screen: 960 x 640 pixels at density 1.
    EXPECT_EQ(admob->invokeInt("getSizeInPixels", {&smartWidth}), 960);
    EXPECT_EQ(admob->invokeInt("getSizeInPixels", {&smartHeight}), 50);
    EXPECT_EQ(admob->invokeInt("getSizeInPixels", {&fifty}), 50);
    EXPECT_EQ(admob->invokeInt("getRealScreenHeightInPixels", {}), 640);
    // An answer that has been set replaces the calculated one: the same question gave 50 above and
    // now gives -7, with its sign kept.
    javaSide->setAnswer("AdsAdmob", "getSizeInPixels", stage::PluginValue(-7));
    EXPECT_EQ(admob->invokeInt("getSizeInPixels", {&fifty}), -7);
    EXPECT_FALSE(admob->invokeBool("hasRewardedAd", {}));
    javaSide->setAnswer("AdsAdmob", "hasRewardedAd", stage::PluginValue(true));
    EXPECT_TRUE(admob->invokeBool("hasRewardedAd", {}));
}

TEST_F(PluginTest, AMismatchedCallOrAnswerGivesZeroOrFalse) {
    stage::LogCapture log;
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    PluginParam id("banner");
    // showAd returns nothing in Java, so asking it for an integer finds no match and gives 0.
    EXPECT_EQ(admob->invokeInt("showAd", {&id}), 0);
    // The integer 3 is not turned into true for a method that answers with a boolean; the wrong
    // kind counts as no answer.
    javaSide->setAnswer("AdsAdmob", "hasInterstitialAd", stage::PluginValue(3));
    EXPECT_FALSE(admob->invokeBool("hasInterstitialAd", {}));
    EXPECT_TRUE(log.contains("showAd(text) returning an integer"));
    EXPECT_TRUE(log.contains("answer set for hasInterstitialAd is of the wrong kind"));
}

TEST_F(PluginTest, DirectCallsNeedTheExactMethodAndSignature) {
    auto* unity = manager->loadPlugin<stage::AdsPlugin>("AdsUnity");
    auto* admob = manager->loadPlugin<stage::AdsPlugin>("AdsAdmob");
    const PluginParam::TextMap info = {{"IsTest", "False"}, {"UnityAdsAppID", "1234"}};
    // The signature is in JNI form: one Hashtable parameter and V for no result. It has to match
    // exactly, so naming Map instead fails on the next line even with the same data, and the other
    // plugin has no such method at all.
    EXPECT_TRUE(unity->invokeDirect("configDeveloperInfo", "(Ljava/util/Hashtable;)V", info));
    EXPECT_FALSE(unity->invokeDirect("configDeveloperInfo", "(Ljava/util/Map;)V", info));
    EXPECT_FALSE(admob->invokeDirect("configDeveloperInfo", "(Ljava/util/Hashtable;)V", info));
    const auto calls = javaSide->callsTo("AdsUnity");
    // The refused call is recorded as well; the third one went to the other plugin and is not
    // counted here.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].understood);
    EXPECT_EQ(calls[0].params[0].getTextMap(), info);
    EXPECT_FALSE(calls[1].understood);
}

TEST_F(PluginTest, ThePlatformAnswersFromTheConfiguration) {
    const stage::PlatformProtocol platform;
    EXPECT_FLOAT_EQ(platform.getDipScale(), 1.0f);
    EXPECT_FALSE(platform.getVersionCode().empty());
    EXPECT_FALSE(platform.getVersionName().empty());
    EXPECT_FALSE(platform.isAppInstalled("com.example.other"));
    platform.openApplication("com.example.other");
    const auto calls = javaSide->callsTo("Platform");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3].method, "isAppInstalled");
    EXPECT_EQ(calls[4].params, (std::vector<PluginParam>{"com.example.other"}));

    stage::DesktopConfiguration configuration;
    configuration.dipScale = 3.0f;
    configuration.installedApps = {"com.example.other"};
    // The same platform object gives the new values afterwards, so it must ask whichever side is
    // installed at the time of the call.
    stage::DesktopJavaSide::install(configuration);
    EXPECT_FLOAT_EQ(platform.getDipScale(), 3.0f);
    EXPECT_TRUE(platform.isAppInstalled("com.example.other"));
}

TEST_F(PluginTest, FinishingTheActivityRunsTheHookOnce) {
    int finished = 0;
    // The hook outlives this test and captures a local by reference, so the previous one is kept
    // and put back at the end.
    auto previous = stage::setActivityFinishedHook([&] { ++finished; });
    stage::PlatformProtocol().finishActivity();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(javaSide->callsTo("Platform").at(0).method, "finishActivity");
    stage::setActivityFinishedHook(std::move(previous));
}

TEST_F(PluginTest, FinishingTheActivityFromAnyThreadEndsTheFrameLoopOnTheMainThread) {
    // Joining first means that finishActivity has returned before the checks. The end request must
    // still be absent then, and appears only when this thread runs the queue.
    std::thread([] { stage::PlatformProtocol().finishActivity(); }).join();
    EXPECT_FALSE(stage::Director::getInstance().isEndRequested());
    stage::MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(stage::Director::getInstance().isEndRequested());
    // The request alone does not end the director; that takes one more frame.
    stage::Director::getInstance().runFrame(1.0f / 60);
    EXPECT_TRUE(stage::Director::getInstance().hasEnded());
}

TEST_F(PluginTest, StaticQueriesOfTheActivityClass) {
    stage::LogCapture log;
    const std::string activity = "com/zimtel/fenmarsh/AppActivity";
    for (const char* method : {"getBundleId", "getBuildCode", "getUDID", "getDeviceName"}) {
        EXPECT_FALSE(stage::callStaticTextMethod(activity, method).empty()) << method;
    }
    EXPECT_EQ(stage::callStaticTextMethod(activity, "getSecret"), "");
    // Recorded under its own class name, so the five calls counted below are the four queries in
    // the loop and getSecret, which is the last at index 4.
    EXPECT_EQ(stage::callStaticTextMethod("com/example/Other", "getBundleId"), "");
    EXPECT_TRUE(log.contains("no static method getSecret"));
    const auto calls = javaSide->callsTo(activity);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_FALSE(calls[4].understood);
}

} // namespace
