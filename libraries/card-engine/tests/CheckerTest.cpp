/*
 * Tests the rules for card combinations and for which play beats which table, in two ways.
 * Hand-written cases fix the expected answer for chosen hands, given as text. A second, slower set
 * of rules in the namespace listed walks sorted card lists, and the checker must give the same
 * answers over a large number of generated masks. Both ways reduce a hand to a bit set of kinds,
 * so one comparison covers the six kind predicates at once. The generated part uses a fixed seed,
 * so a failure can be repeated.
 */
#include "engine/thirteen/Checker.hpp"

#include "TestCards.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

using engine::SizeType;
using engine::core::CardCollection;
using engine::core::CardRank;
using engine::thirteen::Checker;

// One bit per kind, so that the answers of the separate predicates can be joined with | and
// compared as one number. None is 0 and adds nothing to the set.
enum Kind : unsigned {
    None = 0,
    Single = 1 << 0,
    Pair = 1 << 1,
    Triple = 1 << 2,
    Four = 1 << 3,
    Sequence = 1 << 4,
    DoubleSequence = 1 << 5,
};

// Asks the six predicates about the same list and collects the positive answers. Because the whole
// set is compared, a hand wrongly taken for a second kind fails too: "9s 9h" must give exactly
// Pair, not Pair with another bit.
unsigned kindsOf(std::string const& text) {
    auto const cards = engine::getCards<13>(test::cards(text));
    return (Checker::isSingle(cards) ? Single : None) | (Checker::isPair(cards) ? Pair : None) |
           (Checker::isTriple(cards) ? Triple : None) |
           (Checker::isFourOfAKind(cards) ? Four : None) |
           (Checker::isSequence(cards) ? Sequence : None) |
           (Checker::isDoubleSequence(cards) ? DoubleSequence : None);
}

// A hand as text and the exact set of kinds it must be recognised as.
struct KindCase {
    char const* cards;
    unsigned kinds;
};

TEST(Checker, RecognisesEachKind) {
    KindCase const cases[] = {
        {"", None},
        {"7d", Single},
        {"2h", Single},
        {"9s 9h", Pair},
        {"9s 10s", None},
        {"Ks Kd Kh", Triple},
        {"Ks Kd Ah", None},
        {"4s 4c 4d 4h", Four},
        {"3s 4c 5d", Sequence},
        {"Qs Kc Ah", Sequence},
        {"Ks Ac 2h", None},    // no Two in a sequence
        {"2s 3c 4h", None},    // ranks do not wrap
        {"3s 3c 4d 5h", None}, // a repeated rank
        {"3s 4s 5s 6s 7s 8s 9s 10s Js Qs Kd Ah", Sequence},
        {"3s 3c 4d 4h", None}, // two pairs are no double sequence
        {"3s 3c 4d 4h 5s 5c", DoubleSequence},
        {"3s 3c 3d 4h 4s 5c", None},
        {"3s 3c 4d 4h 6s 6c", None},
        {"Qs Qc Kd Kh As Ac", DoubleSequence},
        {"Ks Kc As Ah 2s 2c", None},
        {"5s 5c 6d 6h 7s 7c 8d 8h 9s 9c 10d 10h", DoubleSequence},
        {"3s 5s 7s", None},
    };
    // The table states only the kinds; the answers for combination and bomb are derived from them.
    // A hand is a combination if its set is not None, and a bomb if it holds Four or
    // DoubleSequence, so "4s 4c 4d 4h" must be both and "3s 4c 5d" only the first.
    for (auto const& kindCase : cases) {
        EXPECT_EQ(kindsOf(kindCase.cards), kindCase.kinds) << kindCase.cards;
        auto const collection = test::cards(kindCase.cards);
        EXPECT_EQ(Checker::isCombination(collection), kindCase.kinds != None) << kindCase.cards;
        // The overload for lists must agree with the one for collections.
        EXPECT_EQ(Checker::isCombination(engine::getCards<13>(collection)), kindCase.kinds != None);
        EXPECT_EQ(Checker::isBomb(collection), (kindCase.kinds & (Four | DoubleSequence)) != 0)
            << kindCase.cards;
    }
}

// One or two Twos count, three do not, and neither does the empty collection. In "As 2h" the
// highest card is a Two, so looking at that card alone would give the wrong answer.
TEST(Checker, Twos) {
    EXPECT_TRUE(Checker::isTwos(test::cards("2s")));
    EXPECT_TRUE(Checker::isTwos(test::cards("2c 2h")));
    EXPECT_FALSE(Checker::isTwos(test::cards("2s 2c 2h")));
    EXPECT_FALSE(Checker::isTwos(test::cards("As 2h"))); // the lowest card is no Two
    EXPECT_FALSE(Checker::isTwos(test::cards("")));
    EXPECT_FALSE(Checker::isTwos(test::cards("As")));
}

// The cards lying on the table, the cards played on them, and whether the play wins.
struct BeatCase {
    char const* table;
    char const* play;
    bool beats;
};

TEST(Checker, BeatsAndChops) {
    // Suits rise in the order s, c, d, h, and only the highest card of each side is compared. So
    // "7s 7h" beats "7c 7d" although it holds the lowest seven, and "4c 5c 6d" beats "4s 5s 6s" by
    // the diamond on the six.
    BeatCase const cases[] = {
        // Same size, same kind: the highest card decides, suit included.
        {"7d", "7h", true},
        {"7h", "7d", false},
        {"7c 7d", "7s 7h", true},
        {"7s 7h", "7c 7d", false},
        {"4s 5s 6s", "4c 5c 6d", true},
        {"4c 5c 6d", "4s 5s 6s", false},
        {"3s 3c 4s 4c 5s 5c", "3d 3h 4d 4h 5d 5h", true},
        {"2s", "2c", true},
        {"Ks Kc Kd", "As Ac Ad", true},
        // Same size, different kinds.
        {"4s 4c 4d 4h", "5s 6s 7s 8s", false},
        {"9s 9c 9d", "Js Qs Ks", false},
        {"9s 9c", "Js Jc", true},
        {"9s 9c", "Js Qc", false},
        // Empty on either side.
        {"", "3s", false},
        {"3s", "", false},
        // A single Two falls to a four and to any double sequence.
        {"2h", "3s 3c 3d 3h", true},
        {"2h", "3s 3c 4s 4c 5s 5c", true},
        {"2h", "3s 3c 4s 4c 5s 5c 6s 6c", true},
        {"2h", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", true},
        {"2h", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c", true},
        {"As", "3s 3c 3d 3h", false},
        {"2h", "3s 4s 5s 6s", false},
        // A pair of Twos: a four, or a double sequence of 8 or more.
        {"2s 2h", "3s 3c 3d 3h", true},
        {"2s 2h", "3s 3c 4s 4c 5s 5c", false},
        {"2s 2h", "3s 3c 4s 4c 5s 5c 6s 6c", true},
        {"2s 2h", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", true},
        {"As Ah", "3s 3c 3d 3h", false},
        // A six-card double sequence: a four, or exactly 8 cards.
        {"Qs Qc Kd Kh Ad Ah", "3s 3c 3d 3h", true},
        {"Qs Qc Kd Kh Ad Ah", "3s 3c 4s 4c 5s 5c 6s 6c", true},
        {"Qs Qc Kd Kh Ad Ah", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", false},
        // A four: exactly 8 cards.
        {"9s 9c 9d 9h", "3s 3c 4s 4c 5s 5c 6s 6c", true},
        {"9s 9c 9d 9h", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", false},
        {"9s 9c 9d 9h", "3s 3c 4s 4c 5s 5c", false},
        // Longer double sequences never chop shorter ones but for 8 over 6.
        {"3s 3c 4s 4c 5s 5c 6s 6c", "3d 3h 4d 4h 5d 5h 6d 6h 7d 7h", false},
        {"3s 3c 4s 4c 5s 5c 6s 6c", "Qs Qc Kd Kh Ad Ah", false},
        {"3s 4s 5s", "3c 4c 5c 6c", false},
    };
    for (auto const& beatCase : cases) {
        auto const table = test::cards(beatCase.table);
        auto const play = test::cards(beatCase.play);
        EXPECT_EQ(Checker::isLessThan(table, play), beatCase.beats)
            << beatCase.play << " on " << beatCase.table;
        // The same question with the arguments swapped must get the same answer, also where
        // neither side beats the other.
        EXPECT_EQ(Checker::isGreaterThan(play, table), beatCase.beats);
    }
}

// The rules as they read on ascending card lists, walked card by card: the
// oracle for the checker, which answers from the mask alone.
namespace listed {

using engine::CardVector;

// Comparing the first and last card is enough because the list ascends: whatever lies between them
// has the same rank. The size is tested first, so front and back are not reached on an empty list.
bool sameRank(CardVector const& cards, std::size_t count) {
    return cards.size() == count && cards.front().getRank() == cards.back().getRank();
}

// Two is the highest rank, so a Two anywhere in the list is also its last card, and one look at
// the back excludes it.
bool isSequence(CardVector const& cards) {
    if (cards.size() < 3 || cards.back().getRank() == CardRank::Two) {
        return false;
    }
    for (std::size_t k = 1; k < cards.size(); ++k) {
        // The step must be exactly 1: a repeated rank gives 0 and a gap gives 2 or more, and both
        // end the sequence.
        if (cards[k].getRank() - cards[k - 1].getRank() != 1) {
            return false;
        }
    }
    return true;
}

// Reads the list in steps of two cards. The test for an even size must come before the loop, since
// it keeps the index k + 1 inside the list.
bool isDoubleSequence(CardVector const& cards) {
    if (cards.size() < 6 || cards.size() % 2 != 0 || cards.back().getRank() == CardRank::Two) {
        return false;
    }
    // Each pair must share a rank and lie one rank above the pair before it; the first pair has
    // none before it, hence k > 0. For "3s 3c 4d 4h 6s 6c" the pairs at 0 and 2 pass, and at k = 4
    // the step from four to six is 2, so the answer is false.
    for (std::size_t k = 0; k < cards.size(); k += 2) {
        if (cards[k].getRank() != cards[k + 1].getRank() ||
            (k > 0 && cards[k].getRank() - cards[k - 2].getRank() != 1)) {
            return false;
        }
    }
    return true;
}

// The counterpart of the outer kindsOf, built from the list rules. An empty list gives None,
// because each of the rules asks for a size first.
unsigned kindsOf(CardVector const& cards) {
    return (cards.size() == 1 ? Single : None) | (sameRank(cards, 2) ? Pair : None) |
           (sameRank(cards, 3) ? Triple : None) | (sameRank(cards, 4) ? Four : None) |
           (isSequence(cards) ? Sequence : None) |
           (isDoubleSequence(cards) ? DoubleSequence : None);
}

// The cases are ordered: empty sides, equal sizes, then the chops between different sizes. The
// code after the equal-size branch relies on the sizes being different.
bool isLessThan(CardVector const& table, CardVector const& play) {
    if (table.empty() || play.empty()) {
        return false;
    }
    auto const tableKinds = kindsOf(table);
    auto const playKinds = kindsOf(play);
    if (table.size() == play.size()) {
        // A shared bit means that both sides are the same kind. Two cards that form no combination
        // have no bits, so "Js Qc" on "9s 9c" gives 0 and loses despite its higher cards.
        return (tableKinds & playKinds) != 0 && table.back() < play.back();
    }
    // The lowest card is a Two only if all the cards on the table are Twos.
    bool const tableTwo = table.front().getRank() == CardRank::Two;
    bool const playFour = (playKinds & Four) != 0;
    bool const playDouble = (playKinds & DoubleSequence) != 0;
    // Six cards in a double sequence, that is three pairs.
    bool const tableSixPairs = (tableKinds & DoubleSequence) != 0 && table.size() == 6;
    if (tableKinds & Single) {
        return tableTwo && (playFour || playDouble);
    }
    // Two Twos need a longer double sequence than one Two does: six cards are enough on "2h",
    // while "2s 2h" takes eight or more.
    if (tableKinds & Pair) {
        return tableTwo && (playFour || (playDouble && play.size() >= 8));
    }
    if (playFour && tableSixPairs) {
        return true;
    }
    // The size must be exactly 8 here, not at least 8: ten cards in a double sequence beat neither
    // a four nor a six-card double sequence.
    return playDouble && play.size() == 8 && ((tableKinds & Four) != 0 || tableSixPairs);
}

} // namespace listed

// Does for a ready list what kindsOf does for text, so that the generated hands need no text form.
unsigned checkerKindsOf(engine::CardVector const& cards) {
    return (Checker::isSingle(cards) ? Single : None) | (Checker::isPair(cards) ? Pair : None) |
           (Checker::isTriple(cards) ? Triple : None) |
           (Checker::isFourOfAKind(cards) ? Four : None) |
           (Checker::isSequence(cards) ? Sequence : None) |
           (Checker::isDoubleSequence(cards) ? DoubleSequence : None);
}

// Cards of a few neighbouring ranks, so that every kind comes up often.
CardCollection drawNear(std::mt19937& random) {
    // The width is 1 to 7 ranks and the lowest rank 0 to 13 - width, so the range ends at the
    // highest rank at the latest. With width 7 the lowest rank is at most 6, and 6 + 7 = 13.
    SizeType const width = 1 + random() % 7;
    SizeType const lowest = random() % (14 - width);
    // Each rank takes four neighbouring bits, one per suit. For width 2 and lowest 3 this is 255
    // shifted left by 12, the bits 12 to 19.
    std::uint64_t const ranks = ((std::uint64_t{1} << (4 * width)) - 1) << (4 * lowest);
    std::uint64_t mask = 0;
    SizeType const count = 1 + random() % 12;
    // The same bit may be drawn more than once, so the result holds between 1 and count cards.
    // With at most 12 draws it stays within the 13 that getCards<13> is asked for.
    for (SizeType k = 0; k < count; ++k) {
        mask |= std::uint64_t{1} << (4 * lowest + random() % (4 * width));
    }
    return CardCollection(mask & ranks);
}

TEST(Checker, AgreesWithTheListRulesOnEverySetOfFourNeighbouringRanksAndRandomPairs) {
    // Every set of up to 13 cards of four neighbouring ranks, wherever they lie.
    for (SizeType lowest = 0; lowest + 4 <= 13; ++lowest) {
        // The 16 bits stand for four suits of four ranks. Subset 0 is included and tests the empty
        // collection; subsets of 14 to 16 cards are skipped below.
        for (std::uint64_t subset = 0; subset < (1u << 16); ++subset) {
            CardCollection const collection(subset << (4 * lowest));
            if (collection.getSize() > 13) {
                continue;
            }
            auto const cards = engine::getCards<13>(collection);
            auto const kinds = listed::kindsOf(cards);
            ASSERT_EQ(checkerKindsOf(cards), kinds) << collection.getMask();
            ASSERT_EQ(Checker::isCombination(collection), kinds != None) << collection.getMask();
            ASSERT_EQ(Checker::isBomb(collection), (kinds & (Four | DoubleSequence)) != 0)
                << collection.getMask();
            // The kinds are tested first, so front is read only on a list of one or two cards.
            ASSERT_EQ(Checker::isTwos(collection),
                      (kinds & (Single | Pair)) != 0 && cards.front().getRank() == CardRank::Two)
                << collection.getMask();
        }
    }
    // Tables and plays of neighbouring ranks, longer runs included.
    std::mt19937 random(1301);
    for (int draw = 0; draw < 200000; ++draw) {
        auto const table = drawNear(random);
        // A card cannot be on the table and in the play at once, so the table's cards are taken
        // out. That can leave the play empty, which both sides must answer with false.
        auto const play = CardCollection(drawNear(random).getMask() & ~table.getMask());
        auto const tableCards = engine::getCards<13>(table);
        auto const playCards = engine::getCards<13>(play);
        ASSERT_EQ(checkerKindsOf(playCards), listed::kindsOf(playCards)) << play.getMask();
        ASSERT_EQ(Checker::isLessThan(table, play), listed::isLessThan(tableCards, playCards))
            << play.getMask() << " on " << table.getMask();
    }
}

} // namespace
