/*
 * Tests the conversion of text to numbers, flags, enumerations, cards and card collections. A
 * conversion reports success by its return value and writes its target only then, so the refusal
 * tests also check that the earlier value is still there. Collections and cards are read as
 * decimal masks with one bit per card, and a single card needs exactly one bit.
 */
#include "engine/core/Convert.hpp"

#include "TestCards.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::convert;
using engine::core::Card;
using engine::core::CardCollection;

// An enumeration over unsigned, so its text follows the rules for unsigned numbers, the refusal of
// signs included.
enum class Mode : unsigned { Zero = 0, Two = 2 };

TEST(Convert, ArithmeticValuesAndEnumerations) {
    bool flag = false;
    EXPECT_TRUE(convert("1", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(convert("0", flag));
    EXPECT_FALSE(flag);
    unsigned index = 0;
    // The largest 32-bit value, which is also the index that stands for no player.
    EXPECT_TRUE(convert("4294967295", index));
    EXPECT_EQ(index, engine::NullPlayerIndex);
    float points = 0;
    EXPECT_TRUE(convert("-2.000000", points));
    EXPECT_EQ(points, -2.0f);
    int ranking = 0;
    // Leading white space is accepted; what follows the number is not, as the next test shows.
    EXPECT_TRUE(convert(" 7", ranking));
    EXPECT_EQ(ranking, 7);
    Mode mode = Mode::Zero;
    EXPECT_TRUE(convert("2", mode));
    EXPECT_EQ(mode, Mode::Two);
}

TEST(Convert, RefusesTextThatIsNotOneNumber) {
    int value = 5;
    // "3x" and "1 2" begin with a valid number and fail only because of what is left after it.
    for (char const* text : {"", "abc", "3x", "1 2"}) {
        EXPECT_FALSE(convert(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 5);
    }
}

// A stream would read "-1" as the largest unsigned value and a negated mask
// as its complement plus one: a sign before an unsigned value is refused.
TEST(Convert, UnsignedValuesFlagsAndMasksWithASignAreRefused) {
    unsigned index = 3;
    // Even "-0" and "+2", whose values would fit, are refused: the sign alone decides. The white
    // space before the second text must not hide its sign.
    for (char const* text : {"-1", " -4294967295", "+2", "-0"}) {
        EXPECT_FALSE(convert(text, index)) << '"' << text << '"';
        EXPECT_EQ(index, 3u);
    }
    bool flag = true;
    EXPECT_FALSE(convert("-0", flag));
    EXPECT_TRUE(flag);
    Mode mode = Mode::Two;
    EXPECT_FALSE(convert("-0", mode));
    EXPECT_EQ(mode, Mode::Two);
    CardCollection collection = test::cards("9h");
    // Taken modulo 2 to the power 64 this number is 1, the valid mask of the three of spades, so a
    // check of the resulting bits alone would let it through.
    EXPECT_FALSE(convert("-18446744073709551615", collection));
    EXPECT_EQ(collection, test::cards("9h"));
    Card card = test::card("9h");
    EXPECT_FALSE(convert("-18446744073709551615", card));
    EXPECT_EQ(card, test::card("9h"));
    // Signed values keep their sign.
    int ranking = 0;
    EXPECT_TRUE(convert("-1", ranking));
    EXPECT_EQ(ranking, -1);
}

TEST(Convert, CollectionsFromTheirDecimalMask) {
    CardCollection collection;
    // 273 is 1 + 16 + 256, the bits 0, 4 and 8: with four suits per rank these are the spades of
    // the three lowest ranks.
    EXPECT_TRUE(convert("273", collection));
    EXPECT_EQ(collection, test::cards("3s 4s 5s"));
    // 2 to the power 52, less 1: all 52 bits of the deck are set.
    EXPECT_TRUE(convert("4503599627370495", collection));
    EXPECT_EQ(collection.getSize(), 52u);
    // No bits are a valid collection, the empty one, though they are no valid card.
    EXPECT_TRUE(convert("0", collection));
    EXPECT_TRUE(collection.isEmpty());
}

TEST(Convert, CollectionsRefuseBitsAboveTheDeck) {
    CardCollection collection = test::cards("9h");
    // The first number is 2 to the power 52, the lowest bit above the deck; the second has all 64
    // bits set, so valid cards beside the surplus bits do not help.
    for (char const* text : {"4503599627370496", "18446744073709551615", "-1", "x", ""}) {
        EXPECT_FALSE(convert(text, collection)) << '"' << text << '"';
        EXPECT_EQ(collection, test::cards("9h"));
    }
}

TEST(Convert, SingleCardFromItsOneBitMask) {
    // Starts from a card that neither conversion yields, so a target left unwritten would show.
    Card card(20);
    EXPECT_TRUE(convert("1", card));
    EXPECT_EQ(card, test::card("3s"));
    EXPECT_TRUE(convert("2251799813685248", card)); // 2 to the power 51
    EXPECT_EQ(card, test::card("2h"));
}

// "0" used to become the card of index 63 through the lowest-bit scan of 0.
TEST(Convert, SingleCardRefusesTextThatIsNotExactlyOneCard) {
    Card card(20);
    // 3 and 273 have two and three bits set. The two long numbers have a single bit each, 52 and
    // 63, but both lie above the highest card, 51. "16x" would be a card without its last letter.
    for (char const* text : {"0", "3", "273", "4503599627370496", "9223372036854775808", "-1", "",
                             "abc", "1 1", "16x"}) {
        EXPECT_FALSE(convert(text, card)) << '"' << text << '"';
        EXPECT_EQ(card.getIndex(), 20u);
    }
}

} // namespace
