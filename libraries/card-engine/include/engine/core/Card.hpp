/*
 * Packs a card's rank and suit into one small index that serves as its identity, its sort key and
 * its bit position in a 64-bit mask. The rank and suit are worked out from the index on demand, so
 * nothing else is stored and the two views cannot disagree.
 */
#pragma once

#include "engine/core/CardRank.hpp"
#include "engine/core/CardSuit.hpp"

#include <compare>
#include <cstdint>

namespace engine::core {
namespace detail {

// One card index, 0 to 51: rank order × 4 + suit order.
class CardBase {
public:
    constexpr explicit CardBase(SizeType index = 0) noexcept : index_(index) {}

    constexpr SizeType getIndex() const noexcept { return index_; }
    constexpr void setIndex(SizeType index) noexcept { index_ = index; }
    // The one is widened before the shift because indices reach 51, past the width of a 32-bit
    // integer.
    constexpr std::uint64_t getMask() const noexcept { return std::uint64_t{1} << index_; }

    constexpr bool operator==(CardBase const&) const noexcept = default;
    constexpr auto operator<=>(CardBase const&) const noexcept = default;

private:
    SizeType index_;
};

} // namespace detail

namespace ordered {

template <class RankOrder, class SuitOrder>
class Card : public detail::CardBase {
public:
    using Rank = CardRank<RankOrder>;
    using Suit = CardSuit<SuitOrder>;

    constexpr explicit Card(SizeType index = 0) noexcept : CardBase(index) {}
    // Ace of Hearts becomes 11 * 4 + 3 = 47; getRank() gets 47 / 4 = 11 back and getSuit() 47 % 4
    // = 3.
    constexpr Card(Rank rank, Suit suit) noexcept
        : CardBase(rank.getIndex() * 4 + suit.getIndex()) {}

    constexpr Rank getRank() const noexcept { return Rank(getIndex() / 4); }
    constexpr Suit getSuit() const noexcept { return Suit(getIndex() % 4); }

    constexpr bool operator==(Card const&) const noexcept = default;
    // Higher rank first, then higher suit.
    constexpr auto operator<=>(Card const&) const noexcept = default;
    // Counts index steps, not ranks: Four of Spades minus Three of Hearts is 4 - 3 = 1, and the
    // reverse is -1.
    constexpr int operator-(Card other) const noexcept {
        return static_cast<int>(getIndex()) - static_cast<int>(other.getIndex());
    }
};

} // namespace ordered

using Card = ordered::Card<ThirteenRankOrder, ThirteenSuitOrder>;

} // namespace engine::core
