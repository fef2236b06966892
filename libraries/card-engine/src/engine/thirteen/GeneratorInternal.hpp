#pragma once

// Shared pieces of the move generator's sources.

#include "engine/core/CardCollection.hpp"
#include "engine/core/Types.hpp"

#include <cstdint>

namespace engine::thirteen::detail {

inline constexpr SizeType RankCount = 13;
inline constexpr SizeType TwoRank = 12;
inline constexpr SizeType AllSuits = 0xF;

// The cards of a suit pattern (bit 0 Spades ... bit 3 Hearts) at one rank.
inline core::CardCollection atRank(SizeType pattern, SizeType rank) noexcept {
    return core::CardCollection(std::uint64_t{pattern} << (4 * rank));
}

inline SizeType lowestSuit(SizeType pattern) noexcept { return pattern & (~pattern + 1); }

// The two lowest suits held, or nothing when fewer than two are.
inline SizeType lowestTwoSuits(SizeType pattern) noexcept {
    SizeType const first = lowestSuit(pattern);
    SizeType const second = lowestSuit(pattern ^ first);
    return second == 0 ? 0 : first | second;
}

// The three lowest suits held, or nothing when fewer than three are.
inline SizeType lowestThreeSuits(SizeType pattern) noexcept {
    SizeType const two = lowestTwoSuits(pattern);
    SizeType const third = lowestSuit(pattern ^ two);
    return two == 0 || third == 0 ? 0 : two | third;
}

} // namespace engine::thirteen::detail
