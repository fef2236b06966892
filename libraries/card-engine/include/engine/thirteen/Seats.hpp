#pragma once

#include "engine/core/Types.hpp"

#include <array>

namespace engine::thirteen {

inline constexpr SizeType PlayerCount = 4;

// One value per seat, indexed by seat.
template <class T>
using Array = std::array<T, PlayerCount>;

// Turn order is ascending and wraps from seat 3 to seat 0.
constexpr SizeType nextSeat(SizeType seat) noexcept {
    return (seat + 1) & 3;
}

} // namespace engine::thirteen
