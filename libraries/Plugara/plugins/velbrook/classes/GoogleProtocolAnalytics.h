#pragma once

// Typed operations over the Java side's Google Analytics plugin
// ("AnalyticsGoogle"): tracker settings, and hits built with HitBuilders and
// sent as one parameter map through "sendHit". The object is the bridge's
// plugin object built as this class; it adds no data. Main thread only.

#include "HitBuilders.h"
#include "stage/plugin/PluginProtocol.h"

#include <string>

namespace velbrook::plugin::analytics {

// The Java plugin's log levels; the game uses 0.
enum class GALogLevel : int {};

class GoogleProtocolAnalytics : public stage::AnalyticsPlugin {
public:
    void configureTracker(const std::string& trackingId);
    void createTracker(const std::string& trackingId);
    void enableTracker(const std::string& trackingId);
    void setLogLevel(GALogLevel level);
    void dispatchHits();
    void dispatchPeriodically(int period);
    void stopPeriodicalDispatch();
    void setDryRun(bool dryRun);
    void enableAdvertisingTracking(bool enabled);
    void setParameter(const std::string& key, const std::string& value);
    void sendHit(const TrackingDict& hit);

    // The screen name travels as the tracker's "&cd" parameter, not in a hit.
    void setScreenName(const std::string& name);
    void trackScreen(const std::string& name);
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, int value);
    void trackException(const std::string& description, bool fatal);
    void trackTiming(const std::string& category, int value, const std::string& variable,
                     const std::string& label);
    void trackSocial(const std::string& network, const std::string& action,
                     const std::string& target);
    void trackEcommerceTransactions(const std::string& id, const std::string& name,
                                    const std::string& category, float price);

    // Sample hits, each to a Java test method of its own instead of "sendHit".
    void doTests();
    void testTrackScreenView();
    void testTrackEvent();
    void testTrackTiming();
    void testTrackException();
    void testTrackSocial();
    void testCustomDimensionAndMetric();
    void testEcommerceImpression();
    void testEcommerceAction();
};

} // namespace velbrook::plugin::analytics
