/*
 * Checks which instant-win pattern a dealt hand is given and which of its cards are put forward
 * for it. A table of hands goes through findInstantWinCombination, which returns the kind and
 * fills an output collection. The tests after it call single finders directly for near misses, and
 * the last one fixes the numeric values of the enumeration.
 */
#include "TestCards.hpp"
#include "engine/thirteen/Generator.hpp"

#include <gtest/gtest.h>

namespace {

using engine::core::CardCollection;
using engine::thirteen::Generator;
using engine::thirteen::InstantWin;

// When firstMatch is set, two more patterns count, FourThrees and ThreeSequentialPairs; the table
// repeats their hands with the flag off and expects None. For None the shown text is left empty
// and is not compared.
struct InstantWinCase {
    char const* hand;
    bool firstMatch;
    InstantWin kind;
    char const* shown; // the cards that make the pattern
};

// Many hands fit several patterns, so the table also fixes precedence, and this does not follow
// the enumeration values: six consecutive pairs also hold six pairs and five consecutive ones, yet
// SixSequentialPairs, value 6, is reported.
TEST(InstantWin, FirstPatternInTestOrderWithItsCards) {
    InstantWinCase const cases[] = {
        // Every rank Three to Ace; the thirteenth card does not matter.
        {"3h 4d 5c 6s 7h 8d 9c 10s Jh Qd Kc Ah 2s", false, InstantWin::DragonHead,
         "3h 4d 5c 6s 7h 8d 9c 10s Jh Qd Kc Ah"},
        {"3s 3h 4d 5c 6s 7h 8d 9c 10s Jh Qd Kc Ah", false, InstantWin::DragonHead,
         "3s 4d 5c 6s 7h 8d 9c 10s Jh Qd Kc Ah"},
        // Six consecutive pairs come before six pairs.
        {"4s 4c 5s 5c 6s 6c 7s 7c 8s 8c 9s 9c Kd", false, InstantWin::SixSequentialPairs,
         "4s 4c 5s 5c 6s 6c 7s 7c 8s 8c 9s 9c"},
        {"4s 4c 6s 6c 8s 8c 10s 10c Qs Qc As Ac Kd", false, InstantWin::SixPairs,
         "4s 4c 6s 6c 8s 8c 10s 10c Qs Qc As Ac"},
        // A triple counts as one pair, at its two lowest suits.
        {"4s 4c 4h 6s 6c 8s 8c 10s 10c Qs Qc As Ac", false, InstantWin::SixPairs,
         "4s 4c 6s 6c 8s 8c 10s 10c Qs Qc As Ac"},
        {"5s 5c 6s 6c 7s 7c 8s 8c 9s 9c Jd Kd 2h", false, InstantWin::FiveSequentialPairs,
         "5s 5c 6s 6c 7s 7c 8s 8c 9s 9c"},
        {"3s 3c 3d 6s 6c 6d 9s 9c 9d Qs Qc Qd Ah", false, InstantWin::FourTriples,
         "3s 3c 3d 6s 6c 6d 9s 9c 9d Qs Qc Qd"},
        {"5s 5c 5d 5h 9s 9c 9d 9h Jd Kd As 2c 7h", false, InstantWin::TwoFoaks,
         "5s 5c 5d 5h 9s 9c 9d 9h"},
        // Four Twos with two other fours: the fours' test runs first.
        {"5s 5c 5d 5h 9s 9c 9d 9h 2s 2c 2d 2h Kd", false, InstantWin::TwoFoaks,
         "5s 5c 5d 5h 9s 9c 9d 9h"},
        {"2s 2c 2d 2h 4c 6d 8d 9h Jd Kh Ad 3s 3c", false, InstantWin::FourTwos, "2s 2c 2d 2h"},
        {"3d 4h 5d 6h 8d 9h 10d Jh Qd Kh 2d 2h 7s", false, InstantWin::SameColors,
         "3d 4h 5d 6h 8d 9h 10d Jh Qd Kh 2d 2h"},
        {"3s 4c 5s 6c 8s 9c 10s Jc Qs Kc 2s 7d 7h", false, InstantWin::None, ""},
        // Four Threes and three pairs with the Three of Spades: new games only.
        {"3s 3c 3d 3h 6c 8d 9h Jd Kh Ad 2c 7s Qs", true, InstantWin::FourThrees, "3s 3c 3d 3h"},
        {"3s 3c 3d 3h 6c 8d 9h Jd Kh Ad 2c 7s Qs", false, InstantWin::None, ""},
        {"3s 3h 4c 4d 5s 5h 8c 9d Jh Kd Ac 2s 7s", true, InstantWin::ThreeSequentialPairs,
         "3s 3h 4c 4d 5s 5h"},
        {"3s 3h 4c 4d 5s 5h 8c 9d Jh Kd Ac 2s 7s", false, InstantWin::None, ""},
        {"3c 3h 4c 4d 5s 5h 8c 9d Jh Kd Ac 2s 7s", true, InstantWin::None, ""},
    };
    for (auto const& instantWinCase : cases) {
        // A fresh collection for each case, so cards from an earlier match cannot leak into the
        // comparison.
        CardCollection out;
        EXPECT_EQ(Generator(test::cards(instantWinCase.hand))
                      .findInstantWinCombination(out, instantWinCase.firstMatch),
                  instantWinCase.kind)
            << instantWinCase.hand << (instantWinCase.firstMatch ? " (first match)" : "");
        if (instantWinCase.kind != InstantWin::None) {
            EXPECT_EQ(test::text(out), test::text(test::cards(instantWinCase.shown)))
                << instantWinCase.hand;
        }
    }
}

// A four counts as one pair, not two: this hand has pairs at only five ranks, one short of six,
// even with firstMatch on.
TEST(InstantWin, FourPairsAndAFourAreNoSixPairs) {
    CardCollection out;
    Generator const generator(test::cards("3s 3c 6s 6c 8s 8c 10s 10c Qs Qc Qd Qh Ad"));
    EXPECT_FALSE(generator.findSixPairs(out));
    EXPECT_EQ(generator.findInstantWinCombination(out, true), InstantWin::None);
}

// Eleven black cards and two red Sevens. The SameColors row in the table above has twelve red
// cards and matches, so the limit lies between eleven and twelve.
TEST(InstantWin, ElevenCardsOfAColourAreNotEnough) {
    CardCollection out;
    Generator const generator(test::cards("3s 4c 5s 6c 8s 9c 10s Jc Qs Kc 2s 7d 7h"));
    EXPECT_FALSE(generator.findSameColors(out));
}

// The output starts with 9h as a marker, which shows that a finder that fails writes nothing to
// it. A finder that filled it while still searching would lose the marker.
TEST(InstantWin, ThreeSequentialPairsWithoutTheThreeOfSpadesLeavesOutUntouched) {
    CardCollection out = test::cards("9h");
    EXPECT_FALSE(Generator(test::cards("3c 3h 4c 4d 5s 5h")).findThreeSequentialPairs(out));
    EXPECT_EQ(out, test::cards("9h"));
}

// Inserting a pattern in the middle of the enumeration shifts every later value and fails here; a
// new one has to go at the end to keep these numbers.
TEST(InstantWin, EnumerationValues) {
    EXPECT_EQ(static_cast<int>(InstantWin::None), 0);
    EXPECT_EQ(static_cast<int>(InstantWin::FourThrees), 1);
    EXPECT_EQ(static_cast<int>(InstantWin::ThreeSequentialPairs), 2);
    EXPECT_EQ(static_cast<int>(InstantWin::DragonHead), 3);
    EXPECT_EQ(static_cast<int>(InstantWin::SixPairs), 4);
    EXPECT_EQ(static_cast<int>(InstantWin::FiveSequentialPairs), 5);
    EXPECT_EQ(static_cast<int>(InstantWin::SixSequentialPairs), 6);
    EXPECT_EQ(static_cast<int>(InstantWin::FourTriples), 7);
    EXPECT_EQ(static_cast<int>(InstantWin::TwoFoaks), 8);
    EXPECT_EQ(static_cast<int>(InstantWin::FourTwos), 9);
    EXPECT_EQ(static_cast<int>(InstantWin::SameColors), 10);
}

} // namespace
