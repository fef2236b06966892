#pragma once

#include <random>

namespace mcts::detail {

// Each thread that runs searches has generators of its own, made on its first
// use and seeded once from the system random device, so parallel searches
// share no mutable data.

// The expansion shuffle.
std::mt19937& expansionEngine();

// The redeal of hidden cards.
std::minstd_rand& redealEngine();

} // namespace mcts::detail
