#pragma once

#include <cmath>

namespace mcts::normalizer {

// Maps any value into (0, 1) without an exponential; 0 maps to 0.5.
class ApproxSigmoid {
public:
    static float normalize(float x) noexcept { return (x / (std::fabs(x) + 1.0f) + 1.0f) * 0.5f; }
};

} // namespace mcts::normalizer
