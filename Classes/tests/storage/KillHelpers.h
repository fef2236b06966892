#pragma once

// What the kill tests share: the reports a killed child left in its pipe.

#include <unistd.h>

namespace gametest {

// The last value the child reported before it died; `first` when it
// reported nothing more.
inline long long lastReported(int report, long long first) {
    long long value = 0;
    long long last = first;
    while (::read(report, &value, sizeof value) == sizeof value) {
        last = value;
    }
    return last;
}

} // namespace gametest
