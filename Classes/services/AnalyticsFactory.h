#pragma once

// Makes an analytics backend by its type number.

#include "services/AnalyticsInterface.h"

#include <memory>

namespace kartoval {

class AnalyticsFactory {
public:
    enum Type : int { Google = 0 };

    // Never empty: a type without a backend gives one that reports nowhere.
    static std::unique_ptr<AnalyticsInterface> create(int type);
};

} // namespace kartoval
