// Hands that win at the deal.

#include "GeneratorInternal.hpp"
#include "engine/thirteen/Generator.hpp"

namespace engine::thirteen {

using core::Card;
using core::CardCollection;
using core::CardRank;
using core::CardSuit;
using namespace detail;

namespace {

using Test = bool (Generator::*)(CardCollection&) const;

// Ties a finder to the win it proves. The finders share one signature, so a single loop can run
// them in table order.
struct Pattern {
    Test test;
    InstantWin kind;
};

// The order in which the tests run decides between hands with several patterns.
constexpr Pattern patterns[] = {
    {&Generator::findDragonHead, InstantWin::DragonHead},
    {&Generator::findSixSequentialPairs, InstantWin::SixSequentialPairs},
    {&Generator::findSixPairs, InstantWin::SixPairs},
    {&Generator::findFiveSequentialPairs, InstantWin::FiveSequentialPairs},
    {&Generator::findFourTriples, InstantWin::FourTriples},
    {&Generator::findTwoFoaks, InstantWin::TwoFoaks},
    {&Generator::findFourTwos, InstantWin::FourTwos},
    {&Generator::findSameColors, InstantWin::SameColors},
};

// Only on the deal of a new game.
constexpr Pattern firstMatchPatterns[] = {
    {&Generator::findFourThrees, InstantWin::FourThrees},
    {&Generator::findThreeSequentialPairs, InstantWin::ThreeSequentialPairs},
};

// The last rank before the Two; loops that end here leave the Twos out.
constexpr SizeType AceRank = 11;

} // namespace

// The first test to succeed decides, and out then holds its cards. On None, out may still hold
// what a failed test left there, so read it only after a win. Six linked pairs, all Diamonds and
// Hearts, count as SixSequentialPairs, since SameColors is tried later.
InstantWin Generator::findInstantWinCombination(CardCollection& out, bool firstMatch) const {
    for (auto const& pattern : patterns) {
        if ((this->*pattern.test)(out)) {
            return pattern.kind;
        }
    }
    if (firstMatch) {
        for (auto const& pattern : firstMatchPatterns) {
            if ((this->*pattern.test)(out)) {
                return pattern.kind;
            }
        }
    }
    return InstantWin::None;
}

bool Generator::findDragonHead(CardCollection& out) const {
    out.clear();
    for (SizeType rank = 0; rank <= AceRank; ++rank) {
        SizeType const pattern = rankPattern(rank);
        if (pattern == 0) {
            return false;
        }
        // One card for each of the twelve ranks, the lowest suit where several are held. A single
        // missing rank has already ended the test.
        out.insert(atRank(lowestSuit(pattern), rank));
    }
    return out.getSize() == 12;
}

bool Generator::findDoubleSequenceOf(SizeType count, CardCollection& out) const {
    out.clear();
    auto const isCount = [count](SizeType found) {
        return found == count;
    };
    // Each report overwrites the one before, and tops run from high to low, so out ends with the
    // sequence of the lowest top card.
    findDoubleSequences([&out](CardCollection const& found) { out = found; }, find_optimized_tag(),
                        isCount);
    return not out.isEmpty();
}

bool Generator::findSixSequentialPairs(CardCollection& out) const {
    return findDoubleSequenceOf(12, out);
}

bool Generator::findSixPairs(CardCollection& out) const {
    out.clear();
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        SizeType const pattern = rankPattern(rank);
        // A four is never read as two pairs.
        if (pattern == AllSuits) {
            return false;
        }
        // A rank of three adds just one pair, so five pairs and a triple still reach 12 cards.
        out.insert(atRank(lowestTwoSuits(pattern), rank));
    }
    return out.getSize() == 12;
}

bool Generator::findFiveSequentialPairs(CardCollection& out) const {
    return findDoubleSequenceOf(10, out);
}

bool Generator::findFourTriples(CardCollection& out) const {
    out.clear();
    for (SizeType rank = 0; rank < RankCount; ++rank) {
        // A four adds only three of its cards, so the size grows in threes and 12 means four
        // different ranks. Twos count here too.
        out.insert(atRank(lowestThreeSuits(rankPattern(rank)), rank));
        if (out.getSize() == 12) {
            return true;
        }
    }
    return false;
}

bool Generator::findTwoFoaks(CardCollection& out) const {
    out.clear();
    SizeType found = 0;
    for (SizeType rank = 0; rank <= AceRank; ++rank) {
        if (rankPattern(rank) == AllSuits) {
            out.insert(atRank(AllSuits, rank));
            // Stops at the two lowest fours. Four Twos are not counted, as the loop ends at the
            // Ace; findFourTwos tests them alone.
            if (++found == 2) {
                return true;
            }
        }
    }
    return false;
}

bool Generator::findFourTwos(CardCollection& out) const {
    // Set before the test, so out holds the four Twos even when the answer is false.
    out = CardCollection(CardRank::Two);
    return collection_.contain(out);
}

bool Generator::findSameColors(CardCollection& out) const {
    out = collection_.intersect(CardCollection(CardSuit::Spades, CardSuit::Clubs));
    // Twelve cards of one colour are enough, so a hand of thirteen may hold one of the other
    // colour. out receives every card of the winning colour, twelve or thirteen.
    if (out.getSize() >= 12) {
        return true;
    }
    out = collection_.intersect(CardCollection(CardSuit::Diamonds, CardSuit::Hearts));
    return out.getSize() >= 12;
}

bool Generator::findFourThrees(CardCollection& out) const {
    out = CardCollection(CardRank::Three);
    return collection_.contain(out);
}

bool Generator::findThreeSequentialPairs(CardCollection& out) const {
    // Spades is the lowest suit, so once this card is held, the lowest two suits of the Threes
    // include it and it is part of the reported pairs.
    if (not collection_.contain(Card(CardRank::Three, CardSuit::Spades))) {
        return false;
    }
    out.clear();
    for (SizeType rank = 0; rank <= CardRank::Five.getIndex(); ++rank) {
        SizeType const pair = lowestTwoSuits(rankPattern(rank));
        if (pair == 0) {
            return false;
        }
        out.insert(atRank(pair, rank));
    }
    return true;
}

} // namespace engine::thirteen
