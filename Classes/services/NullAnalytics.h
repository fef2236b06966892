/*
 * Accepts each kind of report and drops it, so code that needs an AnalyticsInterface can report
 * without a null check. It holds no state, so the calls may come in any order and number.
 */
#pragma once

// An analytics backend that reports nowhere.

#include "services/AnalyticsInterface.h"

namespace kartoval {

class NullAnalytics : public AnalyticsInterface {
public:
    void trackScreen(const std::string&) const override {}
    void trackEvent(const std::string&, const std::string&, const std::string&,
                    float) const override {}
    void trackEcommerce(const std::string&, const std::string&, const std::string&, float,
                        bool) const override {}
    void trackGameStart(const std::string&, const std::string&) const override {}
    void trackGameEnd(const std::string&, const std::string&, int) const override {}
};

} // namespace kartoval
