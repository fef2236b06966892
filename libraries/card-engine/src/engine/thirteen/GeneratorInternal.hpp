#pragma once

// Shared pieces of the move generator's sources.

#include "CardMasks.hpp"
#include "engine/thirteen/Generator.hpp"

namespace engine::thirteen::detail {

// Against a collection: the pass first, then what beats the table by its kind.
template <class Finder, class Report, class Tag>
void findAgainstOpponent(Finder const& finder, core::CardCollection const& opponent,
                         Report const& fn, Tag tag) {
    fn(core::CardCollection()); // passing
    switch (combinationKind(opponent.getMask())) {
    case CombinationKind::Single:
        finder.findBetterSingles(fn, tag);
        break;
    case CombinationKind::Pair:
        finder.findBetterPairs(fn, tag);
        break;
    case CombinationKind::Triple:
        finder.findBetterTriples(fn, tag);
        break;
    case CombinationKind::FourOfAKind:
        finder.findBetterFoaks(fn, tag);
        break;
    case CombinationKind::Sequence:
        finder.findBetterSequences(fn, tag);
        break;
    default:
        finder.findBetterDoubleSequences(fn, tag);
        break;
    }
}

} // namespace engine::thirteen::detail
