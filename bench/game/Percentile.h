#pragma once

// The value below which a share of the samples lies (0.5 the median, 1 the
// largest), read off the sorted samples; 0 when there are none.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchtest {

inline double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[index];
}

} // namespace benchtest
