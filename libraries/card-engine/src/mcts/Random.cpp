#include "mcts/detail/Random.hpp"

namespace mcts::detail {

namespace {

unsigned drawSeed() {
    std::random_device device("/dev/urandom");
    return device();
}

} // namespace

std::mt19937& expansionEngine() {
    thread_local std::mt19937 engine(drawSeed());
    return engine;
}

std::minstd_rand& redealEngine() {
    // The generator turns a seed of 0 (modulo its modulus) into 1 itself.
    thread_local std::minstd_rand engine(drawSeed());
    return engine;
}

} // namespace mcts::detail
