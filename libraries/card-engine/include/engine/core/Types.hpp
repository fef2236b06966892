#pragma once

// The card engine's basic types.

#include <cstdint>

namespace engine {

// Index and count type of the whole engine.
using SizeType = std::uint32_t;

// Names no seat.
inline constexpr SizeType NullPlayerIndex = ~SizeType{0};

inline constexpr SizeType MaxCardsPerPlayer = 13;

using PointType = float;

} // namespace engine
