#pragma once

#include <cstdint>

// The benchmark program counts every allocation made through operator new,
// so that the peak memory of a piece of work can be read off.
namespace bench {

std::int64_t bytesInUse();
std::int64_t peakBytes();
// Starts a new peak at the bytes now in use, and returns them.
std::int64_t resetPeakBytes();

} // namespace bench
