/*
 * Checks what the Google Analytics wrapper sends to the Java plugin named "AnalyticsGoogle".
 * Tracking calls are built into text maps and arrive through sendHit, while tracker settings go to
 * Java methods of their own with typed arguments. The tests read the recorded calls back in order,
 * so many checks depend on the position of a call in the sequence.
 */
#include "GoogleProtocolAnalytics.h"
#include "VelbrookFixture.h"

namespace {

using namespace velbrook::plugin;
using analytics::GoogleProtocolAnalytics;
using Dict = stage::PluginParam::TextMap;

class Analytics : public VelbrookTest {
protected:
    GoogleProtocolAnalytics* tracker() {
        return manager()->loadAnalyticsPlugin<GoogleProtocolAnalytics>(AnalyticsPluginType::Google);
    }
    // The maps sent to one Java method, in order.
    std::vector<Dict> mapsSentTo(const std::string& method) const {
        std::vector<Dict> maps;
        for (const auto& call : javaSide->callsTo("AnalyticsGoogle")) {
            if (call.method == method) {
                // at() throws when a call carries no argument, so a badly formed call fails the
                // test instead of reading past the end.
                maps.push_back(call.params.at(0).getTextMap());
            }
        }
        return maps;
    }
};

TEST_F(Analytics, AScreenNameTravelsAsATrackerParameterBeforeTheHit) {
    // The name is not a field of the hit. It is set on the tracker as "&cd" first, and the hit
    // that follows carries only its type, so the reverse order would send the hit without the new
    // name.
    tracker()->trackScreen("Home");
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "setParameter");
    EXPECT_EQ(calls[0].params,
              (std::vector<stage::PluginParam>{std::string("&cd"), std::string("Home")}));
    EXPECT_EQ(calls[1].method, "sendHit");
    EXPECT_EQ(calls[1].params[0].getTextMap(), (Dict{{"&t", "screenview"}}));
}

TEST_F(Analytics, TrackedHitsCarryTheirFields) {
    // The one-letter texts make swapped arguments visible: trackTiming("K", 12, "V", "L") must put
    // 12 under "&utt" and V under "&utv".
    tracker()->trackEvent("K", "A", "L", 7);
    tracker()->trackException("D", false);
    tracker()->trackException("D", true);
    tracker()->trackTiming("K", 12, "V", "L");
    tracker()->trackSocial("N", "A", "T");
    tracker()->trackEcommerceTransactions("I", "N", "K", 9.5f);
    tracker()->trackEcommerceTransactions("I", "N", "K", 2500000.0f);
    const auto hits = mapsSentTo("sendHit");
    // Each tracking call gives exactly one hit, so hits[1] and hits[2] are the two exceptions and
    // hits[5] and hits[6] the two transactions.
    ASSERT_EQ(hits.size(), 7u);
    EXPECT_EQ(hits[0],
              (Dict{{"&t", "event"}, {"&ec", "K"}, {"&ea", "A"}, {"&el", "L"}, {"&ev", "7"}}));
    // A flag travels as the digit 0 or 1, and false is written out, not left off.
    EXPECT_EQ(hits[1].at("&exf"), "0");
    EXPECT_EQ(hits[2].at("&exf"), "1");
    EXPECT_EQ(
        hits[3],
        (Dict{{"&t", "timing"}, {"&utc", "K"}, {"&utt", "12"}, {"&utv", "V"}, {"&utl", "L"}}));
    EXPECT_EQ(hits[4], (Dict{{"&t", "social"}, {"&sn", "N"}, {"&sa", "A"}, {"&st", "T"}}));
    // A transaction has no hit type of its own here: it rides on a screenview hit as product
    // number 1 together with a purchase action.
    EXPECT_EQ(hits[5], (Dict{{"&t", "screenview"},
                             {"&pr1id", "I"},
                             {"&pr1nm", "N"},
                             {"&pr1ca", "K"},
                             {"&pr1pr", "9.5"},
                             {"&pa", "purchase"}}));
    // A large price must stay in plain digits. Default stream formatting keeps six significant
    // digits and would write 2.5e+06.
    EXPECT_EQ(hits[6].at("&pr1pr"), "2500000");
}

TEST_F(Analytics, TrackerSettingsReachTheirJavaMethods) {
    GoogleProtocolAnalytics* plugin = tracker();
    plugin->configureTracker("tracking");
    plugin->createTracker("tracking");
    plugin->enableTracker("tracking");
    plugin->setLogLevel(analytics::GALogLevel{0});
    plugin->dispatchHits();
    plugin->dispatchPeriodically(30);
    plugin->stopPeriodicalDispatch();
    plugin->setDryRun(true);
    plugin->enableAdvertisingTracking(false);
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    // Nine settings make nine calls, so the indexes below follow the order above: 3 is
    // setLogLevel() and 7 is setDryRun().
    ASSERT_EQ(calls.size(), 9u);
    for (const auto& call : calls) {
        EXPECT_TRUE(call.understood) << call.method;
    }
    // The log level is an enumeration in C++ but must reach Java as its integer value.
    EXPECT_EQ(calls[3].params[0].getInteger(), 0);
    EXPECT_TRUE(calls[7].params[0].getBool());
}

TEST_F(Analytics, SelfTestsSendTheirSampleHitsToTheirOwnMethods) {
    tracker()->doTests();
    // The exact list also shows that none of the samples go out through sendHit, so running the
    // self-tests sends no ordinary hits.
    EXPECT_EQ(methodsOf("AnalyticsGoogle"),
              (std::vector<std::string>{"_testTrackScreenView", "_testTrackEvent",
                                        "_testTrackTiming", "_testTrackException",
                                        "_testTrackSocial", "_testCustomDimensionAndMetric",
                                        "_testEcommerceImpression", "_testEcommerceAction"}));
    for (const auto& call : javaSide->callsTo("AnalyticsGoogle")) {
        EXPECT_TRUE(call.understood) << call.method;
    }
    EXPECT_EQ(mapsSentTo("_testCustomDimensionAndMetric")[0], (Dict{{"&t", "screenview"},
                                                                    {"&cm1", "1"},
                                                                    {"&cm2", "2"},
                                                                    {"&cm5", "5.5"},
                                                                    {"&cd1", "dimension_1"},
                                                                    {"&cd2", "dimension_2"}}));
    const Dict impressions = mapsSentTo("_testEcommerceImpression")[0];
    // Two numbers are built into an impression key, first the list and then the product within it:
    // "&il2pi1id" is the id of the first product in the second list.
    EXPECT_EQ(impressions.at("&il1nm"), "impressionList0");
    EXPECT_EQ(impressions.at("&il1pi2pr"), "2.5");
    EXPECT_EQ(impressions.at("&il2pi1id"), "id2");
    EXPECT_EQ(impressions.at("&il2pi2ca"), "category3");
    const Dict action = mapsSentTo("_testEcommerceAction")[0];
    // Whole amounts are written without a decimal part, as 2 and not 2.0.
    EXPECT_EQ(action.at("&pr2pr"), "2");
    EXPECT_EQ(action.at("&tr"), "2");
    EXPECT_EQ(action.at("&ti"), "transactionId");
    EXPECT_EQ(mapsSentTo("_testTrackException")[0].at("&exf"), "1");
}

} // namespace
