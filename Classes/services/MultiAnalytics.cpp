/*
 * Repeats each report to every backend in a vector that owns them. addAnalytics is the one place
 * that fills the vector and it turns null pointers away, so the track methods call through each
 * entry without a check. The loops run one backend after another on the caller's thread, so a
 * report returns once the last backend has returned.
 */
#include "services/MultiAnalytics.h"

#include "stage/base/Log.h"

namespace kartoval {

void MultiAnalytics::addAnalytics(std::unique_ptr<AnalyticsInterface> analytics) {
    if (!analytics) {
        stage::logAt(stage::LogLevel::Warning, "Analytics: an empty backend was not added");
        return;
    }
    // Duplicates are not looked for: two backends of the same kind both stay and both get each
    // report.
    analytics_.push_back(std::move(analytics));
}

void MultiAnalytics::trackScreen(const std::string& screenName) const {
    for (const auto& analytics : analytics_) {
        analytics->trackScreen(screenName);
    }
}

void MultiAnalytics::trackEvent(const std::string& category, const std::string& action,
                                const std::string& label, float value) const {
    for (const auto& analytics : analytics_) {
        analytics->trackEvent(category, action, label, value);
    }
}

void MultiAnalytics::trackEcommerce(const std::string& transactionId, const std::string& productId,
                                    const std::string& productName, float price,
                                    bool succeeded) const {
    for (const auto& analytics : analytics_) {
        analytics->trackEcommerce(transactionId, productId, productName, price, succeeded);
    }
}

// Calls the backend's own trackGameStart and not trackEvent, so each backend decides how a game
// start is reported.
void MultiAnalytics::trackGameStart(const std::string& category, const std::string& name) const {
    for (const auto& analytics : analytics_) {
        analytics->trackGameStart(category, name);
    }
}

void MultiAnalytics::trackGameEnd(const std::string& category, const std::string& name,
                                  int result) const {
    for (const auto& analytics : analytics_) {
        analytics->trackGameEnd(category, name, result);
    }
}

} // namespace kartoval
