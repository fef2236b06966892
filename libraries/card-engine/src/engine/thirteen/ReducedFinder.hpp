#pragma once

// The reduced move set (and the fours, which both sets share) over the hand's
// and the table's masks alone. The generator's reduced finders delegate here;
// the game state's move listing and play-outs use it directly, so a play-out
// step lists no card of the hand and builds no generator.

#include "CardMasks.hpp"
#include "engine/thirteen/Generator.hpp"

namespace engine::thirteen::detail {

class ReducedFinder {
public:
    ReducedFinder(core::CardCollection const& collection,
                  core::CardCollection const& opponentCollection) noexcept
        : collection_(collection), opponentCollection_(opponentCollection) {}

    void findLegalMoves(CollectionFunction fn, find_optimized_tag tag) const;
    void findSinglesPairsTriplesFoaks(CollectionFunction fn, find_optimized_tag) const;
    void findFoaks(CollectionFunction fn, find_tag) const;
    void findSequences(CollectionFunction fn, find_optimized_tag,
                       CountPredicate const& predicate) const;
    void findDoubleSequences(CollectionFunction fn, find_optimized_tag,
                             CountPredicate const& predicate) const;

    void findBetterSingles(CollectionFunction fn, find_optimized_tag tag) const;
    void findBetterPairs(CollectionFunction fn, find_optimized_tag tag) const;
    void findBetterTriples(CollectionFunction fn, find_optimized_tag) const;
    void findBetterFoaks(CollectionFunction fn, find_optimized_tag tag) const;
    void findBetterSequences(CollectionFunction fn, find_optimized_tag) const;
    void findBetterDoubleSequences(CollectionFunction fn, find_optimized_tag tag) const;

private:
    SizeType rankPattern(SizeType rank) const noexcept {
        return suitPattern(collection_.getMask(), rank);
    }
    // The rank of the table's lowest card.
    SizeType opponentRank() const noexcept {
        return bitScanForward(opponentCollection_.getMask()) / 4;
    }
    void findSequenceFromTop(SizeType topCard, CountPredicate const& predicate, SizeType maxLength,
                             CollectionFunction fn) const;
    void findDoubleSequenceFromTop(SizeType topCard, CountPredicate const& predicate,
                                   SizeType maxCount, CollectionFunction fn) const;

    core::CardCollection collection_;
    core::CardCollection opponentCollection_;
};

} // namespace engine::thirteen::detail
