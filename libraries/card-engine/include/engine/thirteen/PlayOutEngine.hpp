#pragma once

#include <random>

namespace engine::thirteen::detail {

// The generator behind `State::playRandomMove`: one per thread, made on the
// thread's first play-out and seeded once from the system random device.
// Tests reseed it to replay play-outs.
std::minstd_rand& playOutEngine();

} // namespace engine::thirteen::detail
