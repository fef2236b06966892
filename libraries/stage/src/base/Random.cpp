/*
 * Shares one Mersenne Twister, seeded from random_device until seedRandom reseeds it; randomInt
 * includes both bounds.
 */
#include "stage/base/Random.h"

namespace stage {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(uint32_t seed) {
    randomEngine().seed(seed);
}

int randomInt(int low, int high) {
    if (high < low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

} // namespace stage
