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

inline SizeType lowestSuit(SizeType pattern) noexcept {
    return pattern & (~pattern + 1);
}

inline SizeType highestSuit(SizeType pattern) noexcept {
    constexpr unsigned char highest[16] = {0, 1, 2, 2, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8};
    return highest[pattern & AllSuits];
}

// Bit 4r is set for every rank r that holds at least one card of the mask.
inline std::uint64_t occupiedRanks(std::uint64_t mask) noexcept {
    mask |= mask >> 1;
    mask |= mask >> 2;
    return mask & 0x0001111111111111ULL;
}

// Bit 4r is set for every rank r that holds at least two cards of the mask.
inline std::uint64_t pairedRanks(std::uint64_t mask) noexcept {
    std::uint64_t counts = mask - ((mask >> 1) & 0x5555555555555555ULL);
    counts = (counts & 0x3333333333333333ULL) + ((counts >> 2) & 0x3333333333333333ULL);
    return ((counts >> 1) | (counts >> 2)) & 0x0001111111111111ULL;
}

// Of the rank bits (bit 4r for rank r), those that top three consecutive
// ranks below the Two: where a sequence or a double sequence can start.
inline std::uint64_t topsOfThreeRanks(std::uint64_t ranks) noexcept {
    ranks &= 0x0000111111111111ULL;
    return ranks & (ranks << 4) & (ranks << 8);
}

inline bool hasRankBit(std::uint64_t ranks, SizeType rank) noexcept {
    return (ranks >> (4 * rank)) & 1;
}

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
