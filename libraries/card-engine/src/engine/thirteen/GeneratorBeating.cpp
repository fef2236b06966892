// The finders that beat the collection on the table.

#include "GeneratorInternal.hpp"
#include "ReducedFinder.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/utility/Assert.hpp"

namespace engine::thirteen {

using core::CardCollection;
using core::CardRank;
using namespace detail;

namespace {

constexpr auto isEightCards = [](SizeType count) noexcept {
    return count == 8;
};

constexpr auto isEightOrMoreCards = [](SizeType count) noexcept {
    return count >= 8 && count % 2 == 0;
};

// The one triple a higher rank offers in the reduced set, by suit pattern.
constexpr unsigned char reducedBetterTriple[16] = {0, 0, 0, 0,  0, 0,  0,  7,
                                                   0, 0, 0, 11, 0, 13, 14, 14};

// Same-rank pairs that beat the table's pair at its own rank: the Hearts
// with one other suit (the table holds the two other suits).
bool isPairWithHearts(SizeType pattern) noexcept {
    return pattern == 9 || pattern == 10 || pattern == 12;
}

// A double sequence beats one of `length` cards when it has as many cards,
// or 8 against 6. Longer ones never chop across sizes.
struct DoubleSequenceBeats {
    SizeType length;
    bool operator()(SizeType count) const noexcept {
        return count == length || (length == 6 && count == 8);
    }
    SizeType longest() const noexcept { return length == 6 ? 8 : length; }
};

// Passes on what the full finders find only when it beats the table's
// collection of the same kind. Hand and table share no card, so a greater
// mask means a higher top card.
struct AboveOpponent {
    CardCollection const& opponent;
    CollectionFunction fn;

    void operator()(CardCollection const& found) const {
        if (found.getMask() > opponent.getMask()) {
            fn(found);
        }
    }
};

} // namespace

void Generator::findBetterSingles(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterSingles(fn, tag);
}

void Generator::findBetterSingles(CollectionArgument fn, find_all_tag tag) const {
    findSingles(AboveOpponent{opponentCollection_, fn}, tag);
    if (isTwosOnly(opponentCollection_)) {
        findFoaks(CollectionFunction(fn), tag);
        findDoubleSequences(CollectionFunction(fn), tag, getDefaultDoubleSequencePredicate());
    }
}

void ReducedFinder::findBetterPairs(CollectionFunction fn, find_optimized_tag tag) const {
    ENGINE_ASSERT(not collection_.contain(opponentCollection_));
    SizeType const opponentRank = this->opponentRank();
    SizeType const samePattern = rankPattern(opponentRank);
    if (bitPopCount(samePattern) >= 3) {
        ENGINE_ASSERT(false);
    }
    if (isPairWithHearts(samePattern)) {
        fn(atRank(samePattern, opponentRank));
    }
    for (SizeType rank = opponentRank + 1; rank < RankCount; ++rank) {
        if (SizeType const pair = lowestTwoSuits(rankPattern(rank)); pair != 0) {
            fn(atRank(pair, rank));
        }
    }
    if (opponentRank == TwoRank) {
        findFoaks(fn, tag);
        findDoubleSequences(fn, tag, CountPredicate(isEightCards));
    }
}

void Generator::findBetterPairs(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterPairs(fn, tag);
}

void Generator::findBetterPairs(CollectionArgument fn, find_all_tag tag) const {
    findPairs(AboveOpponent{opponentCollection_, fn}, tag);
    if (isTwosOnly(opponentCollection_)) {
        findFoaks(CollectionFunction(fn), tag);
        // Every double sequence of 8 or more cards chops a pair of Twos.
        findDoubleSequences(CollectionFunction(fn), tag, CountPredicate(isEightOrMoreCards));
    }
}

void ReducedFinder::findBetterTriples(CollectionFunction fn, find_optimized_tag) const {
    for (SizeType rank = opponentRank() + 1; rank < RankCount; ++rank) {
        if (SizeType const triple = reducedBetterTriple[rankPattern(rank)]; triple != 0) {
            fn(atRank(triple, rank));
        }
    }
}

void Generator::findBetterTriples(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterTriples(fn, tag);
}

void Generator::findBetterTriples(CollectionArgument fn, find_all_tag tag) const {
    findTriples(AboveOpponent{opponentCollection_, fn}, tag);
}

void ReducedFinder::findBetterFoaks(CollectionFunction fn, find_optimized_tag tag) const {
    for (SizeType rank = opponentRank() + 1; rank < RankCount; ++rank) {
        if (rankPattern(rank) == AllSuits) {
            fn(atRank(AllSuits, rank));
        }
    }
    findDoubleSequences(fn, tag, CountPredicate(isEightCards));
}

void Generator::findBetterFoaks(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterFoaks(fn, tag);
}

void Generator::findBetterFoaks(CollectionArgument fn, find_all_tag tag) const {
    // Four Twos beat any other four.
    findFoaksWithTwos(AboveOpponent{opponentCollection_, fn});
    findDoubleSequences(CollectionFunction(fn), tag, CountPredicate(isEightCards));
}

void ReducedFinder::findBetterSequences(CollectionFunction fn, find_optimized_tag) const {
    SizeType const length = opponentCollection_.getSize();
    SizeType const top = highestCard(opponentCollection_.getMask());
    auto const isLength = [length](SizeType count) {
        return count == length;
    };
    std::uint64_t const tops = topsOfThreeRanks(occupiedRanks(collection_.getMask()));
    // Tops from the highest card down while one of the table's length fits.
    SizeType atOrBelow = collection_.getSize();
    for (std::uint64_t cards = collection_.getMask(); cards != 0; --atOrBelow) {
        SizeType const card = highestCard(cards);
        cards ^= cardBit(card);
        if (atOrBelow < length || card < top) {
            return;
        }
        if (hasRankBit(tops, card / 4)) {
            findSequenceFromTop(card, isLength, length, fn);
        }
    }
}

void Generator::findBetterSequences(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterSequences(fn, tag);
}

void Generator::findBetterSequences(CollectionArgument fn, find_all_tag tag) const {
    SizeType const length = opponentCards_.size();
    auto const isLength = [length](SizeType count) {
        return count == length;
    };
    findSequences(AboveOpponent{opponentCollection_, fn}, tag, isLength);
}

void ReducedFinder::findBetterDoubleSequences(CollectionFunction fn, find_optimized_tag tag) const {
    DoubleSequenceBeats const beats{opponentCollection_.getSize()};
    SizeType const top = highestCard(opponentCollection_.getMask());
    std::uint64_t const tops = topsOfThreeRanks(pairedRanks(collection_.getMask()));
    // Four pairs chop three from any height: below the table's top of a
    // 6-card double sequence only they are offered, as in the full set.
    bool const chopsFromBelow = beats.length == 6;
    SizeType atOrBelow = collection_.getSize();
    for (std::uint64_t cards = collection_.getMask(); cards != 0; --atOrBelow) {
        SizeType const card = highestCard(cards);
        cards ^= cardBit(card);
        bool const above = card > top;
        if (atOrBelow < (above ? beats.length : 8) || (not above && not chopsFromBelow)) {
            break;
        }
        if (hasRankBit(tops, card / 4)) {
            if (above) {
                findDoubleSequenceFromTop(card, beats, beats.longest(), fn);
            } else {
                findDoubleSequenceFromTop(card, CountPredicate(isEightCards), 8, fn);
            }
        }
    }
    // Every four chops three pairs, four Twos included.
    if (chopsFromBelow) {
        findFoaks(fn, tag);
        if (rankPattern(TwoRank) == AllSuits) {
            fn(atRank(AllSuits, TwoRank));
        }
    }
}

void Generator::findBetterDoubleSequences(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findBetterDoubleSequences(fn, tag);
}

void Generator::findBetterDoubleSequences(CollectionArgument fn, find_all_tag tag) const {
    DoubleSequenceBeats const beats{opponentCards_.size()};
    // Same length: only higher ones; 8 cards chop a 6-card one from any height.
    auto const legal = [this, &fn, &beats](CardCollection const& found) {
        if (found.getSize() != beats.length || found.getMask() > opponentCollection_.getMask()) {
            fn(found);
        }
    };
    findDoubleSequences(legal, tag, beats);
    if (beats.length == 6) {
        findFoaksWithTwos(fn);
    }
}

} // namespace engine::thirteen
