#pragma once

// The analytics fan-out the locator hands out: every report goes, unchanged,
// to each backend in the order they were added. With none added, reports go
// nowhere.

#include "services/AnalyticsInterface.h"

#include <memory>
#include <vector>

namespace kartoval {

class MultiAnalytics : public AnalyticsInterface {
public:
    // Takes ownership; an empty pointer is ignored.
    void addAnalytics(std::unique_ptr<AnalyticsInterface> analytics);
    std::size_t size() const { return analytics_.size(); }

    void trackScreen(const std::string& screenName) const override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override;
    void trackEcommerce(const std::string& transactionId, const std::string& productId,
                        const std::string& productName, float price, bool succeeded) const override;
    void trackGameStart(const std::string& category, const std::string& name) const override;
    void trackGameEnd(const std::string& category, const std::string& name,
                      int result) const override;

private:
    std::vector<std::unique_ptr<AnalyticsInterface>> analytics_;
};

} // namespace kartoval
