#pragma once

// Shared pieces of the move generator's sources.

#include "CardMasks.hpp"
#include "engine/thirteen/Generator.hpp"

#include <type_traits>

namespace engine::thirteen::detail {

// The generator's finders take their callback as a temporary made in the
// call; the reduced finder's templates take the play-outs' own by reference.
template <class Report>
decltype(auto) passOn(Report const& fn) {
    if constexpr (std::is_base_of_v<CollectionFunction, Report>) {
        return CollectionFunction(fn);
    } else {
        return (fn);
    }
}

// Against a collection: the pass first, then what beats the table by its kind.
template <class Finder, class Report, class Tag>
void findAgainstOpponent(Finder const& finder, core::CardCollection const& opponent,
                         Report const& fn, Tag tag) {
    fn(core::CardCollection()); // passing
    switch (combinationKind(opponent.getMask())) {
    case CombinationKind::Single:
        finder.findBetterSingles(passOn(fn), tag);
        break;
    case CombinationKind::Pair:
        finder.findBetterPairs(passOn(fn), tag);
        break;
    case CombinationKind::Triple:
        finder.findBetterTriples(passOn(fn), tag);
        break;
    case CombinationKind::FourOfAKind:
        finder.findBetterFoaks(passOn(fn), tag);
        break;
    case CombinationKind::Sequence:
        finder.findBetterSequences(passOn(fn), tag);
        break;
    default:
        finder.findBetterDoubleSequences(passOn(fn), tag);
        break;
    }
}

} // namespace engine::thirteen::detail
