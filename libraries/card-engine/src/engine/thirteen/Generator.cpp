/*
 * Lists the collections a hand can play, handing each to a callback. The find_all_tag finders walk
 * every choice of suits, while the find_optimized_tag ones report a smaller set, mostly through a
 * ReducedFinder built from the same two collections. Work on ranks uses four-bit suit patterns cut
 * from the card mask; sequences grow card by card or rank by rank downwards, and a count predicate
 * decides which lengths are reported.
 */
#include "engine/thirteen/Generator.hpp"

#include "GeneratorInternal.hpp"
#include "ReducedFinder.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/utility/Assert.hpp"

#include <cstdint>
#include <functional>

namespace engine::thirteen {

using core::CardCollection;
using core::CardRank;
using namespace detail;

namespace {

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
    // The hand must hold a card. Callers that can run out, such as PlayerState::checkInstantWin,
    // test for that before they build a Generator.
    ENGINE_ASSERT(not collection.isEmpty());
}

CountPredicate Generator::getDefaultSequencePredicate() {
    // Static, like the predicate made from it, so the functor outlives every use of the returned
    // predicate.
    static auto const atLeastThree =
        std::bind(std::greater_equal<SizeType>(), std::placeholders::_1, SizeType{3});
    static CountPredicate const predicate(atLeastThree);
    return predicate;
}

CountPredicate Generator::getDefaultDoubleSequencePredicate() {
    // Evenness matters because extendSequence also asks at odd counts, when the last rank still
    // has a lone card: 6 and 8 pass, 7 does not.
    static auto const evenAtLeastSix = [](SizeType count) {
        return count >= 6 && count % 2 == 0;
    };
    static CountPredicate const predicate(evenAtLeastSix);
    return predicate;
}

// Four bits, Spades lowest and Hearts highest: 0 means no card of the rank, 9 is ♠♥, and 15 is the
// full rank.
SizeType Generator::rankPattern(SizeType rank) const noexcept {
    return suitPattern(collection_.getMask(), rank);
}

detail::ReducedFinder Generator::reduced() const noexcept {
    return ReducedFinder(collection_, opponentCollection_);
}

void Generator::findLegalMoves(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findLegalMoves(fn, tag);
}

void Generator::findLegalMoves(CollectionArgument fn, find_all_tag tag) const {
    // With a collection on the table the pass comes first, as an empty collection, then the plays
    // that beat it. A free lead reports no pass.
    if (not opponentCards_.empty()) {
        findAgainstOpponent(*this, opponentCollection_, fn, tag);
        return;
    }
    findSinglesPairsTriplesFoaks(CollectionFunction(fn), tag);
    findSequences(CollectionFunction(fn), tag, getDefaultSequencePredicate());
    findDoubleSequences(CollectionFunction(fn), tag, getDefaultDoubleSequencePredicate());
}

void Generator::findSinglesPairsTriplesFoaks(CollectionArgument fn, find_optimized_tag tag) const {
    reduced().findSinglesPairsTriplesFoaks(fn, tag);
}

void Generator::findSinglesPairsTriplesFoaks(CollectionArgument fn, find_all_tag tag) const {
    findSingles(CollectionFunction(fn), tag);
    findPairs(CollectionFunction(fn), tag);
    findTriples(CollectionFunction(fn), tag);
    findFoaksWithTwos(fn);
}

void Generator::findSingles(CollectionArgument fn, find_optimized_tag) const {
    // A card directly above the last one reported is the same play.
    SizeType last = 0;
    for (SizeType i = 0; i < cards_.size(); ++i) {
        // The distance is taken from the last card reported, not from the previous one: cards at
        // 4, 5, 6 and 7 give 4 and 6.
        if (i == 0 || cards_[i] - cards_[last] > 1) {
            fn(CardCollection(cards_[i]));
            last = i;
        }
    }
}

void Generator::findSingles(CollectionArgument fn, find_all_tag) const {
    for (auto const& card : cards_) {
        fn(CardCollection(card));
    }
}

void Generator::findPairs(CollectionArgument fn, find_all_tag) const {
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        SizeType const pattern = rankPattern(rank);
        // Three cards of a rank give three pairs and four give six. Pattern 7 (♠♣♦) contains 3, 5
        // and 6, so ♠♣, ♠♦ and ♣♦ are reported.
        for (SizeType pair : pairPatterns) {
            if ((pattern & pair) == pair) {
                fn(atRank(pair, rank));
            }
        }
    }
}

void Generator::findTriples(CollectionArgument fn, find_all_tag) const {
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        SizeType const pattern = rankPattern(rank);
        // A full rank hides four triples, one for each suit left out; a rank of exactly three
        // cards is its own triple.
        if (pattern == AllSuits) {
            for (SizeType triple : tripleOfFourPatterns) {
                fn(atRank(triple, rank));
            }
        } else if (bitPopCount(pattern) == 3) {
            fn(atRank(pattern, rank));
        }
    }
}

void Generator::findFoaks(CollectionArgument fn, find_tag tag) const {
    reduced().findFoaks(fn, tag);
}

// findFoaks stops below the Two, so four Twos are added here for callers where they are a legal
// play.
void Generator::findFoaksWithTwos(CollectionFunction fn) const {
    findFoaks(CollectionFunction(fn), find_tag());
    if (rankPattern(TwoRank) == AllSuits) {
        fn(atRank(AllSuits, TwoRank));
    }
}

void Generator::findSequences(CollectionArgument fn, find_optimized_tag tag,
                              CountArgument predicate) const {
    reduced().findSequences(fn, tag, predicate);
}

void Generator::findSequences(CollectionArgument fn, find_all_tag, CountArgument predicate) const {
    findFullSequences(false, predicate, fn);
}

void Generator::findDoubleSequences(CollectionArgument fn, find_optimized_tag tag,
                                    CountArgument predicate) const {
    reduced().findDoubleSequences(fn, tag, predicate);
}

void Generator::findDoubleSequences(CollectionArgument fn, find_all_tag,
                                    CountArgument predicate) const {
    findFullSequences(true, predicate, fn);
}

// Depth first over every choice of suits, higher suits first, reporting each
// collection before its extensions.
void Generator::extendSequence(SizeType last, CardCollection const& sequence, bool doubled,
                               CountPredicate const& predicate, CollectionFunction fn) const {
    SizeType const count = sequence.getSize();
    if (predicate(count)) {
        fn(sequence);
    }
    // In a double sequence an odd count means the last rank has only one card, and it needs a
    // partner before the sequence may step down.
    bool const needsPartner = doubled && count % 2 == 1;
    // Only cards below the last one taken are tried, so each collection is built in one order and
    // reported once.
    for (SizeType j = last; j-- > 0;) {
        int const difference = cards_[last].getRank() - cards_[j].getRank();
        // The cards ascend, so once the rank gap is too wide every card further down is too far as
        // well.
        if (needsPartner ? difference != 0 : difference > 1) {
            return;
        }
        // A gap of 0 with no partner needed is skipped, not ended: after 5♥5♦ the 5♣ is passed
        // over and the search goes on to the Fours.
        if (needsPartner || difference == 1) {
            extendSequence(j, sequence.combine(cards_[j]), doubled, predicate, fn);
        }
    }
}

void Generator::findFullSequences(bool doubled, CountPredicate const& predicate,
                                  CollectionFunction fn) const {
    for (SizeType i = cards_.size(); i-- > 0;) {
        // Extensions only go down in rank and the Two is the highest, so refusing it as the first
        // card keeps it out of the whole sequence.
        if (cards_[i].getRank() != CardRank::Two) {
            extendSequence(i, CardCollection(cards_[i]), doubled, predicate, fn);
        }
    }
}

// The reduced finders that take a function reference.

void ReducedFinder::findFoaks(CollectionFunction fn, find_tag) const {
    // Bit 4r for every rank r below the Two whose four cards are held; fewer
    // than four cards hold none.
    std::uint64_t const mask = collection_.getMask();
    // The shifts leave a bit set where four consecutive bits are set, and the constant keeps only
    // runs that start at the foot of a rank. Rank 2 fills bits 8 to 11, so bit 8 survives and 8 /
    // 4 gives the rank back; a run over bits 9 to 12 spans two ranks and is dropped.
    for (std::uint64_t fours =
             mask & (mask >> 1) & (mask >> 2) & (mask >> 3) & 0x0000111111111111ULL;
         fours != 0; fours = clearLowestBit(fours)) {
        fn(atRank(AllSuits, bitScanForward(fours) / 4));
    }
}

void ReducedFinder::findDoubleSequences(CollectionFunction fn, find_optimized_tag,
                                        CountPredicate const& predicate) const {
    std::uint64_t const tops = topsOfThreeRanks(pairedRanks(collection_.getMask()));
    // Every card of a rank that can top one, from the highest down.
    for (std::uint64_t cards = collection_.getMask() & (tops * AllSuits); cards != 0;) {
        SizeType const card = highestCard(cards);
        cards ^= cardBit(card);
        findDoubleSequenceFromTop(card, predicate, MaxCardsPerPlayer, fn);
    }
}

// Grows a double sequence downwards from the top card: the top pairs with
// the next lower card of its rank, each lower rank adds its two highest suits.
void ReducedFinder::findDoubleSequenceFromTop(SizeType topCard, CountPredicate const& predicate,
                                              SizeType maxCount, CollectionFunction fn) const {
    SizeType const topRank = topCard / 4;
    // Keeps the suits of the rank under the top card. Card 22 is rank 5, suit 2, so the mask is 3
    // and only Spades and Clubs remain. If neither is held, the card cannot lead a pair and
    // nothing is reported.
    SizeType const below = rankPattern(topRank) & ((SizeType{1} << (topCard % 4)) - 1);
    if (below == 0) {
        return;
    }
    CardCollection sequence(cardBit(topCard));
    sequence.insert(atRank(highestSuit(below), topRank));
    SizeType count = 2;
    // One top can report several lengths. With pairs on ranks 5, 4, 3 and 2 the count runs 2, 4,
    // 6, 8, and the predicate is asked at 6 and at 8.
    for (SizeType rank = topRank;;) {
        if (count >= 6 && predicate(count)) {
            fn(sequence);
        }
        // The old rank is compared before the decrement, so the loop ends at rank 0 and never uses
        // a wrapped value.
        if (count >= maxCount || rank-- == 0) {
            return;
        }
        SizeType const pattern = rankPattern(rank);
        SizeType const highest = highestSuit(pattern);
        SizeType const second = highestSuit(pattern ^ highest);
        // A rank with fewer than two cards breaks the chain, and no longer sequence from this top
        // exists.
        if (second == 0) {
            return;
        }
        sequence.insert(atRank(highest | second, rank));
        count += 2;
    }
}

} // namespace engine::thirteen
