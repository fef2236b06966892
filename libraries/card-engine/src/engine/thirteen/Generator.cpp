#include "engine/thirteen/Generator.hpp"

#include "GeneratorInternal.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/utility/Assert.hpp"

#include <cstdint>
#include <functional>

namespace engine::thirteen {

using core::CardCollection;
using core::CardRank;
using namespace detail;

namespace {

// What a free lead offers at one rank in the reduced set, by suit pattern:
// one pair, one triple and the four, and singles only where suits differ.
struct LeadChoices {
    unsigned char count;
    unsigned char patterns[4];
};

constexpr LeadChoices reducedLeadChoices[16] = {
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

// Every pair of suits, in report order: ♠♣, ♠♦, ♠♥, ♣♦, ♣♥, ♦♥.
constexpr SizeType pairPatterns[] = {3, 5, 9, 6, 10, 12};
// The four triples of a full rank: without ♠, without ♣, without ♦, without ♥.
constexpr SizeType tripleOfFourPatterns[] = {14, 13, 11, 7};

} // namespace

Generator::Generator(CardCollection const& collection) : Generator(collection, CardCollection()) {}

Generator::Generator(CardCollection const& collection, CardCollection const& opponentCollection)
    : collection_(collection), opponentCollection_(opponentCollection),
      cards_(getCards<MaxCardsPerPlayer>(collection)),
      opponentCards_(getCards<MaxCardsPerPlayer>(opponentCollection)) {
    ENGINE_ASSERT(not collection.isEmpty());
}

CountPredicate const& Generator::getDefaultSequencePredicate() {
    static auto const atLeastThree =
        std::bind(std::greater_equal<SizeType>(), std::placeholders::_1, SizeType{3});
    static CountPredicate const predicate(atLeastThree);
    return predicate;
}

CountPredicate const& Generator::getDefaultDoubleSequencePredicate() {
    static auto const evenAtLeastSix = [](SizeType count) {
        return count >= 6 && count % 2 == 0;
    };
    static CountPredicate const predicate(evenAtLeastSix);
    return predicate;
}

SizeType Generator::rankPattern(SizeType rank) const noexcept {
    return static_cast<SizeType>(collection_.getMask() >> (4 * rank)) & AllSuits;
}

template <class Tag>
void Generator::findAgainstOpponent(CollectionFunction fn, Tag tag) const {
    fn(CardCollection()); // passing
    if (Checker::isSingle(opponentCards_)) {
        findBetterSingles(fn, tag);
    } else if (Checker::isPair(opponentCards_)) {
        findBetterPairs(fn, tag);
    } else if (Checker::isTriple(opponentCards_)) {
        findBetterTriples(fn, tag);
    } else if (Checker::isFourOfAKind(opponentCards_)) {
        findBetterFoaks(fn, tag);
    } else if (Checker::isSequence(opponentCards_)) {
        findBetterSequences(fn, tag);
    } else {
        findBetterDoubleSequences(fn, tag);
    }
}

void Generator::findLegalMoves(CollectionFunction fn, find_optimized_tag tag) const {
    if (not opponentCards_.empty()) {
        findAgainstOpponent(fn, tag);
        return;
    }
    // A hand that is one combination can go out at once; nothing else matters.
    if (Checker::isCombination(cards_)) {
        fn(collection_);
        return;
    }
    findSinglesPairsTriplesFoaks(fn, tag);
    findSequences(fn, tag, getDefaultSequencePredicate());
    findDoubleSequences(fn, tag, getDefaultDoubleSequencePredicate());
}

void Generator::findLegalMoves(CollectionFunction fn, find_all_tag tag) const {
    if (not opponentCards_.empty()) {
        findAgainstOpponent(fn, tag);
        return;
    }
    findSinglesPairsTriplesFoaks(fn, tag);
    findSequences(fn, tag, getDefaultSequencePredicate());
    findDoubleSequences(fn, tag, getDefaultDoubleSequencePredicate());
}

void Generator::findSinglesPairsTriplesFoaks(CollectionFunction fn, find_optimized_tag) const {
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

void Generator::findSinglesPairsTriplesFoaks(CollectionFunction fn, find_all_tag tag) const {
    findSingles(fn, tag);
    findPairs(fn, tag);
    findTriples(fn, tag);
    findFoaksWithTwos(fn);
}

void Generator::findSingles(CollectionFunction fn, find_optimized_tag) const {
    // A card directly above the last one reported is the same play.
    SizeType last = 0;
    for (SizeType i = 0; i < cards_.size(); ++i) {
        if (i == 0 || cards_[i] - cards_[last] > 1) {
            fn(CardCollection(cards_[i]));
            last = i;
        }
    }
}

void Generator::findSingles(CollectionFunction fn, find_all_tag) const {
    for (auto const& card : cards_) {
        fn(CardCollection(card));
    }
}

void Generator::findPairs(CollectionFunction fn, find_all_tag) const {
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        SizeType const pattern = rankPattern(rank);
        for (SizeType pair : pairPatterns) {
            if ((pattern & pair) == pair) {
                fn(atRank(pair, rank));
            }
        }
    }
}

void Generator::findTriples(CollectionFunction fn, find_all_tag) const {
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        SizeType const pattern = rankPattern(rank);
        if (pattern == AllSuits) {
            for (SizeType triple : tripleOfFourPatterns) {
                fn(atRank(triple, rank));
            }
        } else if (bitPopCount(pattern) == 3) {
            fn(atRank(pattern, rank));
        }
    }
}

void Generator::findFoaks(CollectionFunction fn, find_tag) const {
    if (cards_.size() < 4) {
        return;
    }
    for (SizeType rank = 0; rank < TwoRank; ++rank) {
        if (rankPattern(rank) == AllSuits) {
            fn(atRank(AllSuits, rank));
        }
    }
}

void Generator::findFoaksWithTwos(CollectionFunction fn) const {
    findFoaks(fn, find_tag());
    if (rankPattern(TwoRank) == AllSuits) {
        fn(atRank(AllSuits, TwoRank));
    }
}

void Generator::findSequences(CollectionFunction fn, find_optimized_tag,
                              CountPredicate const& predicate) const {
    std::uint64_t const tops = topsOfThreeRanks(occupiedRanks(collection_.getMask()));
    if (tops == 0) {
        return;
    }
    auto const* const cards = cards_.begin();
    bool hasLastTop = false;
    SizeType lastTop = 0;
    for (SizeType i = cards_.size(); i-- > 2;) {
        if (cards[i].getRank() == CardRank::Two) {
            continue;
        }
        // The card directly below the previous top builds the same sequences.
        if (hasLastTop && cards[lastTop] - cards[i] == 1) {
            continue;
        }
        hasLastTop = true;
        lastTop = i;
        if (hasRankBit(tops, cards[i].getRank().getIndex())) {
            findSequenceFromTop(i, predicate, RankCount, fn);
        }
    }
}

void Generator::findSequences(CollectionFunction fn, find_all_tag,
                              CountPredicate const& predicate) const {
    findFullSequences(false, predicate, fn);
}

void Generator::findDoubleSequences(CollectionFunction fn, find_optimized_tag,
                                    CountPredicate const& predicate) const {
    std::uint64_t const tops = topsOfThreeRanks(pairedRanks(collection_.getMask()));
    if (tops == 0) {
        return;
    }
    auto const* const cards = cards_.begin();
    for (SizeType i = cards_.size(); i-- > 5;) {
        if (hasRankBit(tops, cards[i].getRank().getIndex())) {
            findDoubleSequenceFromTop(i, predicate, MaxCardsPerPlayer, fn);
        }
    }
}

void Generator::findDoubleSequences(CollectionFunction fn, find_all_tag,
                                    CountPredicate const& predicate) const {
    findFullSequences(true, predicate, fn);
}

// Grows a sequence downwards from the top card, one card per rank. The lowest
// rank enters at its highest suit held; when the next rank arrives it is
// exchanged for its lowest suit, so inner ranks sit at their lowest suits.
// Walks ranks rather than cards: the same sequences, fewer steps.
void Generator::findSequenceFromTop(SizeType top, CountPredicate const& predicate,
                                    SizeType maxLength, CollectionFunction fn) const {
    auto const topCard = cards_.begin()[top];
    std::uint64_t inner = topCard.getMask();
    SizeType length = 1;
    for (SizeType rank = topCard.getRank().getIndex(); rank-- > 0;) {
        SizeType const pattern = rankPattern(rank);
        if (pattern == 0) {
            return;
        }
        ++length;
        if (length >= 3 && predicate(length)) {
            fn(CardCollection(inner).insert(atRank(highestSuit(pattern), rank)));
        }
        if (length >= maxLength) {
            return;
        }
        inner |= atRank(lowestSuit(pattern), rank).getMask();
    }
}

// Grows a double sequence downwards from the top card: the top pairs with
// the next lower card of its rank, each lower rank adds its two highest suits.
void Generator::findDoubleSequenceFromTop(SizeType top, CountPredicate const& predicate,
                                          SizeType maxCount, CollectionFunction fn) const {
    auto const topCard = cards_.begin()[top];
    SizeType const topRank = topCard.getRank().getIndex();
    SizeType const below =
        rankPattern(topRank) & ((SizeType{1} << topCard.getSuit().getIndex()) - 1);
    if (below == 0) {
        return;
    }
    CardCollection sequence(topCard);
    sequence.insert(atRank(highestSuit(below), topRank));
    SizeType count = 2;
    for (SizeType rank = topRank;;) {
        if (count >= 6 && predicate(count)) {
            fn(sequence);
        }
        if (count >= maxCount || rank-- == 0) {
            return;
        }
        SizeType const pattern = rankPattern(rank);
        SizeType const highest = highestSuit(pattern);
        SizeType const second = highestSuit(pattern ^ highest);
        if (second == 0) {
            return;
        }
        sequence.insert(atRank(highest | second, rank));
        count += 2;
    }
}

// Depth first over every choice of suits, higher suits first, reporting each
// collection before its extensions.
void Generator::extendSequence(SizeType last, CardCollection const& sequence, bool doubled,
                               CountPredicate const& predicate, CollectionFunction fn) const {
    SizeType const count = sequence.getSize();
    if (predicate(count)) {
        fn(sequence);
    }
    bool const needsPartner = doubled && count % 2 == 1;
    for (SizeType j = last; j-- > 0;) {
        int const difference = cards_[last].getRank() - cards_[j].getRank();
        if (needsPartner ? difference != 0 : difference > 1) {
            return;
        }
        if (needsPartner || difference == 1) {
            extendSequence(j, sequence.combine(cards_[j]), doubled, predicate, fn);
        }
    }
}

void Generator::findFullSequences(bool doubled, CountPredicate const& predicate,
                                  CollectionFunction fn) const {
    for (SizeType i = cards_.size(); i-- > 0;) {
        if (cards_[i].getRank() != CardRank::Two) {
            extendSequence(i, CardCollection(cards_[i]), doubled, predicate, fn);
        }
    }
}

} // namespace engine::thirteen
