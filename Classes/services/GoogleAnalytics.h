#pragma once

// The Google Analytics backend: screens and events go to the analytics
// plugin of the Java side, each after enabling the tracker with the build's
// tracking id. Without the plugin it reports nowhere. Main thread only.

#include "GoogleProtocolAnalytics.h"
#include "services/AnalyticsInterface.h"

namespace kartoval {

class GoogleAnalytics : public AnalyticsInterface {
public:
    GoogleAnalytics();
    ~GoogleAnalytics() override;

    void trackScreen(const std::string& screenName) const override;
    // The value goes as a whole number, truncated toward zero.
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override;
    // Purchases are not reported.
    void trackEcommerce(const std::string&, const std::string&, const std::string&, float,
                        bool) const override {}
    void trackGameStart(const std::string& category, const std::string& name) const override;
    void trackGameEnd(const std::string& category, const std::string& name,
                      int result) const override;

private:
    velbrook::plugin::analytics::GoogleProtocolAnalytics* plugin_ = nullptr;
};

} // namespace kartoval
