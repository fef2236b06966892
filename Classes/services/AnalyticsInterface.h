#pragma once

// What the game reports to an analytics backend: screens, events, purchases
// and the ends of games. Reports never answer; a backend that is missing or
// failing is invisible to the caller. Main thread only.

#include <string>

namespace kartoval {

class AnalyticsInterface {
public:
    virtual ~AnalyticsInterface() = default;

    virtual void trackScreen(const std::string& screenName) const = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::string& label, float value) const = 0;
    virtual void trackEcommerce(const std::string& transactionId, const std::string& productId,
                                const std::string& productName, float price,
                                bool succeeded) const = 0;
    virtual void trackGameStart(const std::string& category, const std::string& name) const = 0;
    virtual void trackGameEnd(const std::string& category, const std::string& name,
                              int result) const = 0;
};

} // namespace kartoval
