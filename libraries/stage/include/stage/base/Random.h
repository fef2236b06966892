#pragma once

#include <cstdint>
#include <random>

namespace stage {

// The one shared random generator (a 32-bit Mersenne Twister), seeded from
// the system's random device on first use. Main thread only.
std::mt19937& randomEngine();
// Makes the sequence repeatable (tests).
void seedRandom(uint32_t seed);
// Uniform in [low, high], both included.
int randomInt(int low, int high);

} // namespace stage
