#pragma once

// The bytes of small pictures for tests that feed decoders, caches or
// servers.

#include <array>
#include <cstdint>
#include <vector>

namespace stagetest {

// A baseline JPEG of width x height pixels of one RGB colour, at quality 95.
std::vector<uint8_t> jpegBytes(int width, int height,
                               std::array<uint8_t, 3> colour = {120, 120, 120});

} // namespace stagetest
