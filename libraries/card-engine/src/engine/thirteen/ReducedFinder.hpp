#pragma once

// The reduced move set (and the fours, which both sets share) over the hand's
// and the table's masks alone. The generator's reduced finders delegate here;
// the game state's move listing and play-outs use it directly, so a play-out
// step lists no card of the hand and builds no generator. The finders that
// every play-out step runs are templates over the callback, so that the
// play-outs' own callback is inlined into them; the others take a function
// reference.

#include "GeneratorInternal.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/utility/Assert.hpp"

namespace engine::thirteen::detail {

// What a free lead offers at one rank in the reduced set, by suit pattern:
// one pair, one triple and the four, and singles only where suits differ.
struct LeadChoices {
    unsigned char count;
    unsigned char patterns[4];
};

inline constexpr LeadChoices reducedLeadChoices[16] = {
    {0, {}},            // none
    {1, {1}},           // ♠
    {1, {2}},           // ♣
    {2, {1, 3}},        // ♠ ♣
    {1, {4}},           // ♦
    {3, {1, 4, 5}},     // ♠ ♦
    {2, {2, 6}},        // ♣ ♦
    {3, {1, 3, 7}},     // ♠ ♣ ♦
    {1, {8}},           // ♥
    {3, {1, 8, 9}},     // ♠ ♥
    {3, {2, 8, 10}},    // ♣ ♥
    {4, {2, 3, 8, 11}}, // ♠ ♣ ♥
    {2, {4, 12}},       // ♦ ♥
    {4, {1, 4, 5, 13}}, // ♠ ♦ ♥
    {3, {2, 6, 14}},    // ♣ ♦ ♥
    {4, {1, 3, 7, 15}}, // ♠ ♣ ♦ ♥
};

// The sequence lengths a free lead offers.
inline constexpr auto atLeastThreeCards = [](SizeType count) noexcept {
    return count >= 3;
};

class ReducedFinder {
public:
    ReducedFinder(core::CardCollection const& collection,
                  core::CardCollection const& opponentCollection) noexcept
        : collection_(collection), opponentCollection_(opponentCollection) {}

    template <class Report>
    void findLegalMoves(Report const& fn, find_optimized_tag tag) const;
    template <class Report>
    void findSinglesPairsTriplesFoaks(Report const& fn, find_optimized_tag) const;
    void findFoaks(CollectionFunction fn, find_tag) const;
    template <class Report, class Predicate>
    void findSequences(Report const& fn, find_optimized_tag, Predicate const& predicate) const;
    void findDoubleSequences(CollectionFunction fn, find_optimized_tag,
                             CountPredicate const& predicate) const;

    template <class Report>
    void findBetterSingles(Report const& fn, find_optimized_tag tag) const;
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
    template <class Report, class Predicate>
    void findSequenceFromTop(SizeType topCard, Predicate const& predicate, SizeType maxLength,
                             Report const& fn) const;
    void findDoubleSequenceFromTop(SizeType topCard, CountPredicate const& predicate,
                                   SizeType maxCount, CollectionFunction fn) const;

    core::CardCollection collection_;
    core::CardCollection opponentCollection_;
};

template <class Report>
void ReducedFinder::findLegalMoves(Report const& fn, find_optimized_tag tag) const {
    if (not opponentCollection_.isEmpty()) {
        findAgainstOpponent(*this, opponentCollection_, fn, tag);
        return;
    }
    // A hand that is one combination can go out at once; nothing else matters.
    if (Checker::isCombination(collection_)) {
        fn(collection_);
        return;
    }
    findSinglesPairsTriplesFoaks(fn, tag);
    findSequences(fn, tag, atLeastThreeCards);
    findDoubleSequences(fn, tag, Generator::getDefaultDoubleSequencePredicate());
}

template <class Report>
void ReducedFinder::findSinglesPairsTriplesFoaks(Report const& fn, find_optimized_tag) const {
    // Only the ranks held: this runs on every free lead of a play-out.
    for (std::uint64_t ranks = occupiedRanks(collection_.getMask()); ranks != 0;
         ranks = clearLowestBit(ranks)) {
        SizeType const rank = bitScanForward(ranks) / 4;
        LeadChoices const& choices = reducedLeadChoices[rankPattern(rank)];
        for (SizeType k = 0; k < choices.count; ++k) {
            fn(atRank(choices.patterns[k], rank));
        }
    }
}

template <class Report, class Predicate>
void ReducedFinder::findSequences(Report const& fn, find_optimized_tag,
                                  Predicate const& predicate) const {
    std::uint64_t const tops = topsOfThreeRanks(occupiedRanks(collection_.getMask()));
    if (tops == 0) {
        return;
    }
    // Tops from the highest card down, without Twos and without the ranks
    // below the lowest possible top, which could only be skipped.
    std::uint64_t const below = (std::uint64_t{1} << bitScanForward(tops)) - 1;
    SizeType lastTop = 64; // none yet
    for (std::uint64_t cards = collection_.getMask() & ~TwoCards & ~below; cards != 0;) {
        SizeType const card = highestCard(cards);
        cards ^= cardBit(card);
        // The card directly below the previous top builds the same sequences.
        if (lastTop - card == 1) {
            continue;
        }
        lastTop = card;
        if (hasRankBit(tops, card / 4)) {
            findSequenceFromTop(card, predicate, RankCount, fn);
        }
    }
}

// Grows a sequence downwards from the top card, one card per rank. The lowest
// rank enters at its highest suit held; when the next rank arrives it is
// exchanged for its lowest suit, so inner ranks sit at their lowest suits.
// Walks ranks rather than cards: the same sequences, fewer steps.
template <class Report, class Predicate>
void ReducedFinder::findSequenceFromTop(SizeType topCard, Predicate const& predicate,
                                        SizeType maxLength, Report const& fn) const {
    std::uint64_t inner = cardBit(topCard);
    SizeType length = 1;
    for (SizeType rank = topCard / 4; rank-- > 0;) {
        SizeType const pattern = rankPattern(rank);
        if (pattern == 0) {
            return;
        }
        ++length;
        if (length >= 3 && predicate(length)) {
            fn(core::CardCollection(inner).insert(atRank(highestSuit(pattern), rank)));
        }
        if (length >= maxLength) {
            return;
        }
        inner |= atRank(lowestSuit(pattern), rank).getMask();
    }
}

template <class Report>
void ReducedFinder::findBetterSingles(Report const& fn, find_optimized_tag tag) const {
    ENGINE_ASSERT(not opponentCollection_.isEmpty());
    // The hand's cards above the table's, from the highest down.
    SizeType const opponent = highestCard(opponentCollection_.getMask());
    SizeType last = 64; // none yet
    for (std::uint64_t cards = collection_.getMask() & ~((cardBit(opponent) << 1) - 1);
         cards != 0;) {
        SizeType const card = highestCard(cards);
        cards ^= cardBit(card);
        // A card directly below the last one reported is the same play.
        if (last - card > 1) {
            fn(core::CardCollection(cardBit(card)));
            last = card;
        }
    }
    if (isTwosOnly(opponentCollection_)) {
        findFoaks(fn, tag);
        findDoubleSequences(fn, tag, Generator::getDefaultDoubleSequencePredicate());
    }
}

} // namespace engine::thirteen::detail
