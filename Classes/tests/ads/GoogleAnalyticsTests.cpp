// The Google Analytics backend over the desktop stand-in.

#include "AdsFixture.h"
#include "services/AdAccounts.h"
#include "services/AnalyticsFactory.h"
#include "services/GoogleAnalytics.h"
#include "stage/base/Log.h"

namespace {

using kartoval::GoogleAnalytics;
using Lines = std::vector<std::string>;
using Dict = stage::PluginParam::TextMap;

class Analytics : public adstest::AdsTest {
protected:
    // The events sent, as "category action label value".
    Lines events() const {
        Lines sent;
        for (const auto& call : javaSide->callsTo("AnalyticsGoogle")) {
            // The order of the two tests matters: the first parameter is read as a text map only
            // once the call is known to be a sendHit.
            if (call.method == "sendHit" && call.params[0].getTextMap().at("&t") == "event") {
                const Dict& hit = call.params[0].getTextMap();
                sent.push_back(hit.at("&ec") + " " + hit.at("&ea") + " " + hit.at("&el") + " " +
                               hit.at("&ev"));
            }
        }
        return sent;
    }
    // The tracking id is a build setting: compared, never printed.
    bool sentTheTrackingId(const stage::PluginCall& call) const {
        // The size test comes first, so a call without parameters gives false instead of reading
        // past the end.
        return call.params.size() == 1 &&
               call.params[0].getText() == kartoval::getBuildAdAccounts().analyticsTrackingId;
    }
};

TEST_F(Analytics, ConstructionConfiguresTheTrackerAndEveryHitEnablesItFirst) {
    auto analytics = kartoval::AnalyticsFactory::create(kartoval::AnalyticsFactory::Google);
    analytics->trackScreen("Home");
    analytics->trackScreen("Table");
    const auto calls = javaSide->callsTo("AnalyticsGoogle");
    Lines methods;
    for (const auto& call : calls) {
        methods.push_back(call.method);
    }
    // Construction gives the first two calls and each trackScreen() the next three, so indexes 2
    // and 5 below are the enableTracker calls and 6 is the second screen's setParameter.
    EXPECT_EQ(methods, (Lines{"configureTracker", "setLogLevel", "enableTracker", "setParameter",
                              "sendHit", "enableTracker", "setParameter", "sendHit"}));
    EXPECT_TRUE(sentTheTrackingId(calls[0]));
    EXPECT_EQ(calls[1].params[0].getInteger(), 0);
    EXPECT_TRUE(sentTheTrackingId(calls[2]));
    EXPECT_TRUE(sentTheTrackingId(calls[5]));
    EXPECT_EQ(calls[6].params[1].getText(), "Table");
    analytics.reset();
    EXPECT_FALSE(javaSide->isOpen("AnalyticsGoogle"));
}

TEST_F(Analytics, EventValuesAreTruncatedAndGamesHaveTheirOwnCategories) {
    GoogleAnalytics analytics;
    analytics.trackEvent("Home", "Play", "", 2.9f);
    analytics.trackEvent("Home", "Play", "", -2.9f);
    analytics.trackEvent("Home", "Play", "", -1.0f);
    analytics.trackGameStart("count_card", "Y");
    analytics.trackGameEnd("count_card", "Y", 5);
    analytics.trackEcommerce("t", "p", "n", 1, true);
    // Truncation goes toward zero: -2.9 becomes -2, where rounding down would give -3. An empty
    // label leaves two spaces in a row, a game start is sent with value 0, and trackEcommerce()
    // adds no event.
    EXPECT_EQ(events(), (Lines{"Home Play  2", "Home Play  -2", "Home Play  -1",
                               "game_start count_card Y 0", "game_end count_card Y 5"}));
}

TEST_F(Analytics, WithoutThePluginNothingIsReported) {
    // The plugins are taken away and the log capture is started before the service exists, so a
    // line logged during construction is caught too.
    stage::setJavaSide(std::make_shared<adstest::JavaSideWithoutPlugins>());
    stage::LogCapture log;
    GoogleAnalytics analytics;
    analytics.trackScreen("Home");
    analytics.trackEvent("Home", "Play", "", 1);
    analytics.trackGameEnd("score", "Y", 1);
    EXPECT_TRUE(log.contains("no analytics plugin"));
    EXPECT_FALSE(log.contains(kartoval::getBuildAdAccounts().analyticsTrackingId));
}

} // namespace
