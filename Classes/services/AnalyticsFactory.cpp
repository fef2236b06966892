/*
 * Picks the analytics backend: type 0 gives the Google one, and other numbers fall through to the
 * null backend instead of failing.
 */
#include "services/AnalyticsFactory.h"

#include "services/GoogleAnalytics.h"
#include "services/NullAnalytics.h"

namespace kartoval {

std::unique_ptr<AnalyticsInterface> AnalyticsFactory::create(int type) {
    if (type == Google) {
        return std::make_unique<GoogleAnalytics>();
    }
    return std::make_unique<NullAnalytics>();
}

} // namespace kartoval
