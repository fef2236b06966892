#pragma once

// Splits the special pieces out of a hand: single Twos, fours, and double
// sequences of 8 or 6 cards, the kinds the point rules value in a hand left
// over at the end of a game.

#include "engine/core/CardCollection.hpp"

#include <vector>

namespace engine::thirteen {
namespace detail {

std::vector<core::CardCollection> findSpecialPieces(core::CardCollection const& hand);

} // namespace detail

// Over a point-mode tag; splitting is the same in every mode.
template <class Points>
class Fragmentor {
public:
    // Pairwise disjoint pieces of the hand: Twos, then fours, then double sequences.
    static std::vector<core::CardCollection> find(core::CardCollection const& hand) {
        return detail::findSpecialPieces(hand);
    }
};

} // namespace engine::thirteen
