/*
 * Checks how a hand is split into the pieces that carry extra points: single Twos, fours and runs
 * of pairs. A helper turns the pieces into text in the order they are found, so the expectations
 * pin down that order as well as the content. Pairs that form no run of at least three ranks, and
 * loose cards, must not show up. A last test compares the split across the point modes.
 */
#include "engine/thirteen/Fragmentor.hpp"

#include "TestCards.hpp"
#include "engine/thirteen/Points.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::thirteen::Fragmentor;
using engine::thirteen::points::CasinoPoints;
using engine::thirteen::points::CountCardPoints;
using engine::thirteen::points::ScorePoints;
using testing::ElementsAre;
using testing::IsEmpty;

// One point mode is enough here, because the last test shows that the split does not depend on it.
std::vector<std::string> pieces(std::string const& hand) {
    return test::texts(Fragmentor<CountCardPoints>::find(test::cards(hand)));
}

TEST(Fragmentor, HandsWithoutSpecialPieces) {
    EXPECT_THAT(pieces(""), IsEmpty());
    EXPECT_THAT(pieces("3s 3c 4d 4h 6s 6c 9d Kh"), IsEmpty());
}

TEST(Fragmentor, TwosThenFoursThenDoubleSequences) {
    EXPECT_THAT(pieces("2c 2h 7d"), ElementsAre("2c", "2h"));
    EXPECT_THAT(pieces("2s 2c 2d 2h"), ElementsAre("2s", "2c", "2d", "2h"));
    EXPECT_THAT(pieces("8s 8c 8d 8h 4s 4c 4d 4h 2d 9h"),
                ElementsAre("2d", "4s 4c 4d 4h", "8s 8c 8d 8h"));
    EXPECT_THAT(pieces("4s 4c 4d 4h 2d Js Jc Qs Qc Ks Kc 9h"),
                ElementsAre("2d", "4s 4c 4d 4h", "Js Jc Qs Qc Ks Kc"));
}

TEST(Fragmentor, LongestPieceFromTheTop) {
    EXPECT_THAT(pieces("5s 5c 6s 6c 7s 7c"), ElementsAre("5s 5c 6s 6c 7s 7c"));
    // Ten cards: the eight from the top; the Fives stay outside.
    EXPECT_THAT(pieces("5s 5c 6s 6c 7s 7c 8s 8c 9s 9c"), ElementsAre("6s 6c 7s 7c 8s 8c 9s 9c"));
    // Twelve cards: the eight from the top; two pairs are too short for six.
    EXPECT_THAT(pieces("4s 4c 5s 5c 6s 6c 7s 7c 8s 8c 9s 9c"),
                ElementsAre("6s 6c 7s 7c 8s 8c 9s 9c"));
    // Two separate runs give two pieces, the higher first.
    EXPECT_THAT(pieces("3s 3c 4s 4c 5s 5c 9s 9c 10s 10c Js Jc Qs"),
                ElementsAre("9s 9c 10s 10c Js Jc", "3s 3c 4s 4c 5s 5c"));
}

TEST(Fragmentor, TripleInsideARunGivesItsTwoHighestSuits) {
    // The Six of Spades is dropped, and the clubs and hearts stay in the run.
    EXPECT_THAT(pieces("5s 5c 6s 6c 6h 7s 7c"), ElementsAre("5s 5c 6c 6h 7s 7c"));
}

TEST(Fragmentor, SameInEveryPointMode) {
    // The hand holds a Two, a four and a run of pairs, so the comparison covers all three sorts of
    // piece.
    auto const hand = test::cards("2h 5s 5c 5d 5h 7s 7c 8s 8c 9s 9c");
    EXPECT_EQ(Fragmentor<ScorePoints>::find(hand), Fragmentor<CasinoPoints>::find(hand));
    EXPECT_EQ(Fragmentor<ScorePoints>::find(hand), Fragmentor<CountCardPoints>::find(hand));
}

} // namespace
