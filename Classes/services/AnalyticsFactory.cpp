#include "services/AnalyticsFactory.h"

#include "services/NullAnalytics.h"
#include "stage/base/Log.h"

namespace kartoval {

std::unique_ptr<AnalyticsInterface> AnalyticsFactory::create(int type) {
    if (type == Google) {
        // The analytics adapter is not part of the game yet.
        stage::logAt(stage::LogLevel::Info, "Analytics: type %d has no adapter; reports go nowhere",
                     type);
    }
    return std::make_unique<NullAnalytics>();
}

} // namespace kartoval
