#pragma once

// The rules of Thirteen about combinations: which card sets are legal, which
// are bombs or Twos, and which beats which. Only the sizes and ranks of the
// ascending card lists matter, and suits only between combinations of one kind.

#include "engine/core/CardCollection.hpp"

namespace engine::thirteen {

class Checker {
public:
    Checker() = delete;

    static bool isSingle(CardVector const& cards) noexcept;
    static bool isPair(CardVector const& cards) noexcept;
    static bool isTriple(CardVector const& cards) noexcept;
    static bool isFourOfAKind(CardVector const& cards) noexcept;
    // Three or more consecutive ranks, one card each, without a Two.
    static bool isSequence(CardVector const& cards) noexcept;
    // Three or more pairs of consecutive ranks, without a Two.
    static bool isDoubleSequence(CardVector const& cards) noexcept;

    static bool isCombination(CardVector const& cards) noexcept;
    static bool isCombination(core::CardCollection const& collection);

    static bool isBomb(core::CardCollection const& collection);
    // A single Two or a pair of Twos.
    static bool isTwos(core::CardCollection const& collection);

    // Whether `b`, played on top of `a`, beats it.
    static bool isLessThan(core::CardCollection const& a, core::CardCollection const& b);
    static bool isGreaterThan(core::CardCollection const& a, core::CardCollection const& b) {
        return isLessThan(b, a);
    }
};

} // namespace engine::thirteen
