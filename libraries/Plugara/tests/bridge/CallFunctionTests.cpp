#include "CallFunction.h"
#include "VelbrookFixture.h"

#include <map>

namespace {

using stage::PluginParam;
using Kind = PluginParam::Kind;

class CallFunction : public VelbrookTest {
protected:
    stage::AnalyticsPlugin* analytics() {
        return manager()->loadAnalyticsPlugin(velbrook::plugin::AnalyticsPluginType::Google);
    }
    stage::AdsPlugin* admob() {
        return manager()->loadAdsPlugin(velbrook::plugin::AdsPluginType::Admob);
    }
    stage::PluginCall lastCall(const std::string& plugin) const {
        const auto calls = javaSide->callsTo(plugin);
        // back() on an empty vector is undefined, so a plugin that was never called gives a
        // default PluginCall.
        return calls.empty() ? stage::PluginCall{} : calls.back();
    }
    static std::vector<Kind> kinds(const stage::PluginCall& call) {
        std::vector<Kind> result;
        for (const auto& param : call.params) {
            result.push_back(param.getKind());
        }
        return result;
    }
};

TEST_F(CallFunction, SendsTheArgumentsInOrderAsTheirKinds) {
    // The literal "id" and the std::string must both arrive as Text. A character pointer converts
    // to bool more readily than to std::string, so a literal could easily turn into the wrong
    // kind.
    velbrook::callFunction<void>(admob(), "createNativeAdvancedAd", "id", 5, std::string("layout"),
                                 320, 50, PluginParam::TextMap{{"asset_icon", "true"}});
    const auto call = lastCall("AdsAdmob");
    EXPECT_TRUE(call.understood);
    EXPECT_EQ(kinds(call), (std::vector{Kind::Text, Kind::Integer, Kind::Text, Kind::Integer,
                                        Kind::Integer, Kind::TextMap}));
    EXPECT_EQ(call.params[0].getText(), "id");
    EXPECT_EQ(call.params[1].getInteger(), 5);
    EXPECT_EQ(call.params[5].getTextMap().at("asset_icon"), "true");

    // A mixed call the stand-in has no method for still goes in order.
    velbrook::callFunction<void>(admob(), "mixed", "a", 5, true);
    EXPECT_EQ(kinds(lastCall("AdsAdmob")), (std::vector{Kind::Text, Kind::Integer, Kind::Bool}));
}

// A bool by value, by reference, const or as a temporary is a boolean, never
// an integer the Java method would refuse.
TEST_F(CallFunction, ABoolGoesAsABoolHoweverItIsPassed) {
    bool byValue = true;
    const bool constant = false;
    const bool& reference = byValue;
    velbrook::callFunction<void>(analytics(), "setDryRun", byValue);
    velbrook::callFunction<void>(analytics(), "setDryRun", constant);
    velbrook::callFunction<void>(analytics(), "setDryRun", reference);
    // The comparison yields a temporary bool, the fourth way of passing one. Together the calls
    // send true, false, true, true.
    velbrook::callFunction<void>(analytics(), "enableAdvertisingTracking", 1 > 0);
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    // Stops the test on a wrong count, because the loop indexes both calls and the four expected
    // values.
    ASSERT_EQ(calls.size(), 4u);
    const std::vector<bool> sent = {true, false, true, true};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i].understood) << i;
        EXPECT_EQ(kinds(calls[i]), std::vector{Kind::Bool}) << i;
        EXPECT_EQ(calls[i].params[0].getBool(), sent[i]) << i;
    }
}

TEST_F(CallFunction, TextsAndMapsAreCopiedSoTemporariesAndLaterChangesDoNotMatter) {
    PluginParam::TextMap hit{{"&t", "event"}};
    // Both texts are temporaries that die at the end of this statement, well before the recorded
    // call is read.
    velbrook::callFunction<void>(analytics(), "setParameter", std::string("&") + "cd",
                                 std::string("Home") + " scene");
    velbrook::callFunction<void>(analytics(), "sendHit", hit);
    // Changes the caller's map after the call; the recorded hit must still say "event".
    hit["&t"] = "changed";
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].params[0].getText(), "&cd");
    EXPECT_EQ(calls[0].params[1].getText(), "Home scene");
    EXPECT_EQ(calls[1].params[0].getTextMap().at("&t"), "event");
}

TEST_F(CallFunction, NoArgumentsSendAnEmptyListAndResultsComeBackUnchanged) {
    // A negative answer shows that the integer comes back with its sign and is not replaced by a
    // default.
    javaSide->setAnswer("AdsAdmob", "getSizeInPixels", stage::PluginValue(-12));
    javaSide->setAnswer("AdsAdmob", "hasRewardedAd", stage::PluginValue(true));
    EXPECT_EQ(velbrook::callFunction<int>(admob(), "getSizeInPixels", -1), -12);
    EXPECT_TRUE(velbrook::callFunction<bool>(admob(), "hasRewardedAd"));
    // hasRewardedAd was called last, so the empty list is its own; the getSizeInPixels call before
    // it had one argument.
    EXPECT_TRUE(lastCall("AdsAdmob").params.empty());
    EXPECT_TRUE(lastCall("AdsAdmob").understood);
}

TEST_F(CallFunction, WithoutAPluginNothingIsCalled) {
    // A null plugin gives the zero value of the result type, 0 or false, and the void form simply
    // returns.
    EXPECT_EQ(velbrook::callFunction<int>(nullptr, "getSizeInPixels", -1), 0);
    EXPECT_FALSE(velbrook::callFunction<bool>(nullptr, "hasRewardedAd"));
    velbrook::callFunction<void>(nullptr, "showAd", "banner");
    // Looks at the calls to all plugins together, so a call sent under another plugin's name would
    // be noticed too.
    EXPECT_TRUE(javaSide->calls().empty());
}

} // namespace
