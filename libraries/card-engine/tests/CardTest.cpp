/*
 * Fixes the numbering that the card types rest on. A card's index is four times its rank plus its
 * suit, with Three as rank 0 and Two as rank 12, and a collection is a 64-bit mask with one bit
 * for each index. The tests go from rank and suit orders through single cards to collections,
 * their text form and the bit functions beneath them.
 */
#include "TestCards.hpp"

#include "engine/core/Description.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

using engine::core::Card;
using engine::core::CardCollection;
using engine::core::CardRank;
using engine::core::CardSuit;
using engine::core::ThirteenRankOrder;
using engine::core::ThirteenSuitOrder;

// Natural order starts at the Ace, play order at the Three, so natural index 2 becomes 0 while Ace
// and Two move to the top.
TEST(CardOrder, MapsNaturalIndicesToPlayOrderAndBack) {
    EXPECT_EQ(ThirteenRankOrder::Count, 13u);
    EXPECT_EQ(ThirteenRankOrder::convertToOrder(0), 11u); // Ace
    EXPECT_EQ(ThirteenRankOrder::convertToOrder(1), 12u); // Two
    EXPECT_EQ(ThirteenRankOrder::convertToOrder(2), 0u);  // Three
    EXPECT_EQ(ThirteenRankOrder::convertToOrder(12), 10u); // King
    // Each rank must survive the round trip, which also shows that no two share a place in the
    // order.
    for (unsigned natural = 0; natural < 13; ++natural) {
        EXPECT_EQ(ThirteenRankOrder::convertFromOrder(ThirteenRankOrder::convertToOrder(natural)),
                  natural);
    }
    EXPECT_EQ(ThirteenRankOrder::convertFromOrder(0), 2u);
    // Suits keep their natural order, so the mapping is the identity.
    for (unsigned natural = 0; natural < 4; ++natural) {
        EXPECT_EQ(ThirteenSuitOrder::convertToOrder(natural), natural);
    }
}

TEST(CardOrder, ConvertFromAnUnknownOrderThrows) {
    // Written out with try and catch because EXPECT_THROW would check the type but not the
    // message.
    try {
        ThirteenRankOrder::convertFromOrder(13);
        FAIL() << "no exception";
    } catch (std::out_of_range const& error) {
        EXPECT_STREQ(error.what(), "order must be in range [0, Count)");
    }
    EXPECT_THROW(ThirteenSuitOrder::convertFromOrder(4), std::out_of_range);
}

TEST(CardRank, ConstantsMasksAndArithmetic) {
    EXPECT_EQ(CardRank::Three.getIndex(), 0u);
    EXPECT_EQ(CardRank::Four.getIndex(), 1u);
    EXPECT_EQ(CardRank::Five.getIndex(), 2u);
    EXPECT_EQ(CardRank::Ace.getIndex(), 11u);
    EXPECT_EQ(CardRank::Two.getIndex(), 12u);
    EXPECT_EQ(CardRank::Three.getMask(), 0xFu);
    // A rank covers four neighbouring bits starting at four times its index: for the Two that is
    // 12 * 4 = 48.
    EXPECT_EQ(CardRank::Two.getMask(), 0xFULL << 48);
    EXPECT_EQ(CardRank::Two - CardRank::Ace, 1);
    // Differences are signed: Three is 0 and Five is 2, which gives -2.
    EXPECT_EQ(CardRank::Three - CardRank::Five, -2);
    EXPECT_EQ(CardRank::Three + 2, CardRank::Five);
    CardRank rank = CardRank::Four;
    ++rank;
    EXPECT_EQ(rank, CardRank::Five);
    EXPECT_TRUE(CardRank::Four <= CardRank::Five);
    EXPECT_TRUE(CardRank::Five <= CardRank::Five);
    // In play order the Two is above the Ace.
    EXPECT_FALSE(CardRank::Two <= CardRank::Ace);
    EXPECT_NE(CardRank::Two, CardRank::Ace);
}

TEST(CardSuit, ConstantsAndMasks) {
    EXPECT_EQ(CardSuit::Spades.getIndex(), 0u);
    EXPECT_EQ(CardSuit::Hearts.getIndex(), 3u);
    // A suit has one bit in each group of four, thirteen in all; the other suits are the same
    // pattern shifted by their index.
    EXPECT_EQ(CardSuit::Spades.getMask(), 0x0001111111111111ULL);
    EXPECT_EQ(CardSuit::Hearts.getMask(), 0x0001111111111111ULL << 3);
    EXPECT_EQ(CardSuit::Spades + 3, CardSuit::Hearts);
    CardSuit suit = CardSuit::Clubs;
    ++suit;
    EXPECT_EQ(suit, CardSuit::Diamonds);
    EXPECT_TRUE(CardSuit::Clubs <= CardSuit::Diamonds);
}

TEST(Card, IndexRankAndSuit) {
    // 12 * 4 + 3 = 51, the highest card; the Ace of Spades below is 11 * 4 + 0 = 44.
    EXPECT_EQ(Card(CardRank::Two, CardSuit::Hearts).getIndex(), 51u);
    EXPECT_EQ(Card(CardRank::Three, CardSuit::Spades).getIndex(), 0u);
    EXPECT_EQ(Card(CardRank::Ace, CardSuit::Spades).getIndex(), 44u);
    // 30 is 7 * 4 + 2, so rank 7, which is the Ten, and suit 2, Diamonds.
    Card const tenOfDiamonds(30);
    EXPECT_EQ(tenOfDiamonds.getRank(), CardRank(7));
    EXPECT_EQ(tenOfDiamonds.getSuit(), CardSuit::Diamonds);
    EXPECT_EQ(tenOfDiamonds.getMask(), 1ULL << 30);
    Card changed(0);
    changed.setIndex(51);
    EXPECT_EQ(changed, Card(CardRank::Two, CardSuit::Hearts));
    // Rank first, then suit.
    EXPECT_LT(Card(CardRank::Four, CardSuit::Hearts), Card(CardRank::Five, CardSuit::Spades));
    EXPECT_LT(Card(CardRank::Five, CardSuit::Clubs), Card(CardRank::Five, CardSuit::Diamonds));
    // Subtracting cards gives the distance of their indices, across ranks.
    EXPECT_EQ(Card(51) - Card(44), 7);
}

TEST(CardCollection, EmptyCollection) {
    CardCollection const empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(engine::getDescription(empty), "empty");
    // The empty set is contained in every collection, itself included.
    EXPECT_TRUE(test::cards("3s 2h").contain(empty));
    EXPECT_TRUE(empty.contain(empty));
    // insert() takes any number of arguments, and with none it changes nothing.
    EXPECT_TRUE(CardCollection().insert().isEmpty());
}

TEST(CardCollection, ColoursFromTwoSuits) {
    // Two suits of 13 cards each; the two colours share no card and together fill all 52 bits.
    CardCollection const black(CardSuit::Spades, CardSuit::Clubs);
    CardCollection const red(CardSuit::Diamonds, CardSuit::Hearts);
    EXPECT_EQ(black.getSize(), 26u);
    EXPECT_EQ(red.getSize(), 26u);
    EXPECT_TRUE(black.intersect(red).isEmpty());
    for (auto const& card : engine::getAllCards(black)) {
        EXPECT_TRUE(card.getSuit() == CardSuit::Spades || card.getSuit() == CardSuit::Clubs);
    }
    // insert() changes the collection it is called on, so the const one is copied first.
    EXPECT_EQ(CardCollection(black).insert(red).getMask(), (1ULL << 52) - 1);
}

TEST(CardCollection, RanksInsideAHand) {
    CardCollection const hand = test::cards("5s 5h 7c 7d 7h 7s Kd");
    EXPECT_EQ(hand.intersect(CardRank::Five), test::cards("5s 5h"));
    // Containing a rank means holding all four of its cards, and two Fives are not enough;
    // intersect() is the way to ask for those present.
    EXPECT_FALSE(hand.contain(CardRank::Five));
    EXPECT_TRUE(hand.contain(CardRank(4))); // all four Sevens
    EXPECT_TRUE(hand.intersect(CardRank::Two).isEmpty());
}

TEST(CardCollection, InsertEraseContainCombine) {
    CardCollection collection(test::card("3s"), test::card("4s"));
    EXPECT_EQ(collection.getSize(), 2u);
    // insert() mixes cards and collections and returns the collection itself, so the erase acts on
    // the same object.
    collection.insert(test::card("2h"), test::cards("Qd Kd")).erase(test::card("4s"));
    EXPECT_EQ(collection, test::cards("3s Qd Kd 2h"));
    EXPECT_TRUE(collection.contain(test::card("Qd")));
    // One card of the two is missing, and a partial match doesn't count.
    EXPECT_FALSE(collection.contain(test::cards("Qd Qh")));
    collection.erase(test::cards("Qd Kd"));
    EXPECT_EQ(collection, test::cards("3s 2h"));
    EXPECT_EQ(collection.combine(test::card("9c")), test::cards("3s 9c 2h"));
    EXPECT_EQ(collection, test::cards("3s 2h")); // combine copies
    collection.clear();
    EXPECT_TRUE(collection.isEmpty());
    // Bits 0, 4 and 8 are the Spades of the three lowest ranks.
    CardCollection fromMask(0x111);
    EXPECT_EQ(fromMask, test::cards("3s 4s 5s"));
    fromMask.setMask(1);
    EXPECT_EQ(fromMask.getMask(), 1u);
}

TEST(CardCollection, ListsInAscendingOrder) {
    // Given out of order on purpose: the listing follows the card indices 0, 30 and 51, not the
    // order of the text.
    CardCollection const collection = test::cards("2h 3s 10d");
    auto const cards = engine::getCards<13>(collection);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0], test::card("3s"));
    EXPECT_EQ(cards[1], test::card("10d"));
    EXPECT_EQ(cards[2], test::card("2h"));
    EXPECT_EQ(collection.getCards<13>().size(), 3u);
    // The subscript counts from the lowest card held, so [2] is the third lowest and not card 2.
    EXPECT_EQ(collection[0], test::card("3s"));
    EXPECT_EQ(collection[2], test::card("2h"));
    EXPECT_EQ(engine::getDescription(collection), "3\u2660 10\u2666 2\u2665");

    CardCollection const fullHand = test::cards("3s 4c 5d 6h 7s 8c 9d 10h Js Qc Kd Ah 2s");
    EXPECT_EQ(fullHand[0], test::card("3s"));
    EXPECT_EQ(fullHand[12], test::card("2s"));
    // The full deck needs getAllCards(), since a list for 13 would overflow.
    EXPECT_EQ(engine::getAllCards(CardCollection((1ULL << 52) - 1)).size(), 52u);
}

TEST(Description, RanksSuitsAndCards) {
    EXPECT_EQ(engine::getDescription(CardRank::Three), "3");
    EXPECT_EQ(engine::getDescription(CardRank(7)), "10");
    EXPECT_EQ(engine::getDescription(CardRank(8)), "J");
    EXPECT_EQ(engine::getDescription(CardRank::Ace), "A");
    EXPECT_EQ(engine::getDescription(CardRank::Two), "2");
    // The bytes are the UTF-8 form of the suit symbols; U+2660 is E2 99 A0.
    EXPECT_EQ(engine::getDescription(CardSuit::Spades), "\xE2\x99\xA0");
    EXPECT_EQ(engine::getDescription(CardSuit::Clubs), "\xE2\x99\xA3");
    EXPECT_EQ(engine::getDescription(CardSuit::Diamonds), "\xE2\x99\xA6");
    EXPECT_EQ(engine::getDescription(CardSuit::Hearts), "\xE2\x99\xA5");
    EXPECT_EQ(engine::getDescription(test::card("10d")), "10\xE2\x99\xA6");
    // A rank of 13 can be constructed; it is its description that throws.
    EXPECT_THROW(engine::getDescription(CardRank(13)), std::out_of_range);
}

TEST(Bits, ScanAndCountAgreeWithTheCompiler) {
    // An empty word gives 63 by definition here, whereas __builtin_ctzll has no defined result for
    // 0.
    EXPECT_EQ(engine::bitScanForward(0), 63u);
    EXPECT_EQ(engine::bitPopCount(0), 0u);
    EXPECT_EQ(engine::bitPopCount(~0ULL), 64u);
    for (unsigned bit = 0; bit < 64; ++bit) {
        EXPECT_EQ(engine::bitScanForward(1ULL << bit), bit);
        // Shifting all ones leaves everything above the bit set as well, so the scan must find the
        // lowest one and not just a lone one.
        EXPECT_EQ(engine::bitScanForward(~0ULL << bit), bit);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 10000; ++i) {
        // The shift binds tighter than the or, so one random bit is set for certain and x is never
        // 0, which the builtin needs.
        std::uint64_t const x = random() | 1ULL << (random() % 64);
        ASSERT_EQ(engine::bitScanForward(x), static_cast<unsigned>(__builtin_ctzll(x)));
        ASSERT_EQ(engine::bitPopCount(x), static_cast<unsigned>(__builtin_popcountll(x)));
        // Subtracting 1 flips the lowest set bit and the zeros below it: 0b1100 & 0b1011 is
        // 0b1000.
        ASSERT_EQ(engine::clearLowestBit(x), x & (x - 1));
    }
}

} // namespace
