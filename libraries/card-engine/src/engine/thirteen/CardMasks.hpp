#pragma once

// Facts about card masks that the move generator and the combination rules
// read in their inner loops: a rank's suits, the ranks held once or twice,
// the highest card, and the kind of combination a mask makes.

#include "engine/core/CardCollection.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace engine::thirteen::detail {

inline constexpr SizeType RankCount = 13;
inline constexpr SizeType TwoRank = 12;
inline constexpr SizeType AllSuits = 0xF;
inline constexpr std::uint64_t TwoCards = std::uint64_t{AllSuits} << (4 * TwoRank);

inline constexpr std::uint64_t cardBit(SizeType card) noexcept {
    return std::uint64_t{1} << card;
}

// The index of the highest card of a mask that is not empty.
inline SizeType highestCard(std::uint64_t mask) noexcept {
    return 63 - static_cast<SizeType>(std::countl_zero(mask));
}

// The suits held at one rank, as a suit pattern.
inline SizeType suitPattern(std::uint64_t mask, SizeType rank) noexcept {
    return static_cast<SizeType>(mask >> (4 * rank)) & AllSuits;
}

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

// The collection holds Twos only; it must not be empty.
inline bool isTwosOnly(core::CardCollection const& collection) noexcept {
    return bitScanForward(collection.getMask()) / 4 == TwoRank;
}

// The kinds of one rank come in the order of their card counts.
enum class CombinationKind { None, Single, Pair, Triple, FourOfAKind, Sequence, DoubleSequence };

// The kind that the cards of one rank make, by suit pattern.
inline constexpr auto oneRankKinds = [] {
    std::array<CombinationKind, 16> kinds{};
    for (SizeType pattern = 0; pattern < kinds.size(); ++pattern) {
        kinds[pattern] = static_cast<CombinationKind>(bitPopCount(pattern));
    }
    return kinds;
}();

// The kinds exclude one another. One rank makes a single, a pair, a triple or
// a four; several ranks below the Two, all held, make a sequence with one
// card each or a double sequence with two each, over at least three ranks.
// Asked on every move, so the card count is taken only where it decides.
inline CombinationKind combinationKind(std::uint64_t mask) noexcept {
    if (mask == 0) {
        return CombinationKind::None;
    }
    SizeType const lowest = bitScanForward(mask) / 4;
    SizeType const highest = highestCard(mask) / 4;
    if (lowest == highest) {
        return oneRankKinds[suitPattern(mask, lowest)];
    }
    SizeType const ranks = highest - lowest + 1;
    if (highest == TwoRank || ranks < 3) {
        return CombinationKind::None;
    }
    std::uint64_t const allRanks = 0x0001111111111111ULL >> (4 * (RankCount - ranks));
    if (occupiedRanks(mask) >> (4 * lowest) != allRanks) {
        return CombinationKind::None;
    }
    std::uint64_t const paired = pairedRanks(mask) >> (4 * lowest);
    if (paired == 0) {
        return CombinationKind::Sequence;
    }
    // Every rank held at least twice and twice as many cards as ranks: two each.
    if (paired == allRanks && bitPopCount(mask) == 2 * ranks) {
        return CombinationKind::DoubleSequence;
    }
    return CombinationKind::None;
}

} // namespace engine::thirteen::detail
