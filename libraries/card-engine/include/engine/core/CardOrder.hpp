#pragma once

// Compile-time tables between a natural index (how a rank or suit is usually
// numbered, Ace first) and its play order.

#include "engine/core/Types.hpp"

#include <array>
#include <stdexcept>

namespace engine::core {

template <SizeType CountValue, SizeType... Orders>
struct CardOrder {
    static_assert(sizeof...(Orders) == CountValue, "one order per natural index");

    static constexpr SizeType Count = CountValue;

    // Callers pass a natural index below Count; it is not checked.
    static constexpr SizeType convertToOrder(SizeType natural) noexcept { return table_[natural]; }

    static constexpr SizeType convertFromOrder(SizeType order) {
        for (SizeType natural = 0; natural < Count; ++natural) {
            if (table_[natural] == order) {
                return natural;
            }
        }
        throw std::out_of_range("order must be in range [0, Count)");
    }

private:
    static constexpr std::array<SizeType, Count> table_{Orders...};
};

// Thirteen's play order: ranks Three (lowest) to Two (highest) from the
// natural Ace, Two, Three, ..., King; suits Spades, Clubs, Diamonds, Hearts.
using ThirteenRankOrder = CardOrder<13, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10>;
using ThirteenSuitOrder = CardOrder<4, 0, 1, 2, 3>;

} // namespace engine::core
