#pragma once

// The wall clock of the stored time stamps: whole seconds since the Unix
// epoch (the system clock's microseconds divided by 1,000,000). It is
// steady within a run: a reading never lies before an earlier one, so a
// clock set back while the app runs cannot make a waiting period shorter or
// negative. Tests replace the source with a virtual clock.

#include <functional>

namespace kartoval {

class WallClock {
public:
    using Source = std::function<long long()>;
    static constexpr long long Day = 86400;

    static long long now();
    // Null restores the system clock; either way the readings start afresh.
    static void setSource(Source source);
    static long long systemSeconds();
};

} // namespace kartoval
