/*
 * Gives the time in seconds from the chosen source and holds it at the highest reading so far. The
 * source and that maximum live in one shared state, which setSource resets together.
 */
#include "common/WallClock.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace kartoval {

namespace {

struct ClockState {
    WallClock::Source source;
    long long latest = std::numeric_limits<long long>::min();
};

ClockState& state() {
    static ClockState clock;
    return clock;
}

} // namespace

long long WallClock::now() {
    ClockState& clock = state();
    const long long reading = clock.source ? clock.source() : systemSeconds();
    // Readings of 100, 90 and 105 are returned as 100, 100 and 105.
    clock.latest = std::max(clock.latest, reading);
    return clock.latest;
}

void WallClock::setSource(Source source) {
    state().source = std::move(source);
    // Without this, a new source that starts at an earlier time would stay stuck at the old
    // maximum.
    state().latest = std::numeric_limits<long long>::min();
}

long long WallClock::systemSeconds() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return micros.count() / 1000000;
}

} // namespace kartoval
