/*
 * Represents a suit as its place in the play order, which is also the offset of its cards within
 * each rank's group of four mask bits. That shared offset lets a suit be compared, stepped through
 * and turned into a card mask from the one stored index.
 */
#pragma once

#include "engine/core/CardOrder.hpp"

#include <compare>
#include <cstdint>

namespace engine::core {
namespace ordered {

// A suit by its play-order index: 0 is the lowest suit.
template <class SuitOrder>
class CardSuit {
public:
    static const CardSuit Spades;
    static const CardSuit Clubs;
    static const CardSuit Diamonds;
    static const CardSuit Hearts;

    constexpr explicit CardSuit(SizeType index) noexcept : index_(index) {}

    constexpr SizeType getIndex() const noexcept { return index_; }
    // One card of every rank: bits s, s + 4, ..., s + 48.
    constexpr std::uint64_t getMask() const noexcept {
        // The constant has a one in each of 13 hex digits, one per rank; Hearts shifts it by 3 and
        // gets bits 3, 7, ..., 51.
        return std::uint64_t{0x0001111111111111} << index_;
    }

    constexpr bool operator==(CardSuit const&) const noexcept = default;
    constexpr auto operator<=>(CardSuit const&) const noexcept = default;

    // The sum is not range checked: Hearts + 1 has index 4, which names no suit.
    constexpr CardSuit operator+(SizeType n) const noexcept { return CardSuit(index_ + n); }
    constexpr CardSuit& operator++() noexcept {
        ++index_;
        return *this;
    }

private:
    SizeType index_;
};

// Defined outside the class because its type is still incomplete inside its own body.
template <class SuitOrder>
inline constexpr CardSuit<SuitOrder> CardSuit<SuitOrder>::Spades{0};
template <class SuitOrder>
inline constexpr CardSuit<SuitOrder> CardSuit<SuitOrder>::Clubs{1};
template <class SuitOrder>
inline constexpr CardSuit<SuitOrder> CardSuit<SuitOrder>::Diamonds{2};
template <class SuitOrder>
inline constexpr CardSuit<SuitOrder> CardSuit<SuitOrder>::Hearts{3};

} // namespace ordered

using CardSuit = ordered::CardSuit<ThirteenSuitOrder>;

} // namespace engine::core
