#include "TestCards.hpp"

#include "engine/thirteen/Checker.hpp"

#include <gtest/gtest.h>

namespace {

using engine::thirteen::Checker;

enum Kind : unsigned {
    None = 0,
    Single = 1 << 0,
    Pair = 1 << 1,
    Triple = 1 << 2,
    Four = 1 << 3,
    Sequence = 1 << 4,
    DoubleSequence = 1 << 5,
};

unsigned kindsOf(std::string const& text) {
    auto const cards = engine::getCards<13>(test::cards(text));
    return (Checker::isSingle(cards) ? Single : None) | (Checker::isPair(cards) ? Pair : None) |
           (Checker::isTriple(cards) ? Triple : None) |
           (Checker::isFourOfAKind(cards) ? Four : None) |
           (Checker::isSequence(cards) ? Sequence : None) |
           (Checker::isDoubleSequence(cards) ? DoubleSequence : None);
}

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
        {"Ks Ac 2h", None},          // no Two in a sequence
        {"2s 3c 4h", None},          // ranks do not wrap
        {"3s 3c 4d 5h", None},       // a repeated rank
        {"3s 4s 5s 6s 7s 8s 9s 10s Js Qs Kd Ah", Sequence},
        {"3s 3c 4d 4h", None},       // two pairs are no double sequence
        {"3s 3c 4d 4h 5s 5c", DoubleSequence},
        {"3s 3c 3d 4h 4s 5c", None},
        {"3s 3c 4d 4h 6s 6c", None},
        {"Qs Qc Kd Kh As Ac", DoubleSequence},
        {"Ks Kc As Ah 2s 2c", None},
        {"5s 5c 6d 6h 7s 7c 8d 8h 9s 9c 10d 10h", DoubleSequence},
        {"3s 5s 7s", None},
    };
    for (auto const& kindCase : cases) {
        EXPECT_EQ(kindsOf(kindCase.cards), kindCase.kinds) << kindCase.cards;
        auto const collection = test::cards(kindCase.cards);
        EXPECT_EQ(Checker::isCombination(collection), kindCase.kinds != None) << kindCase.cards;
        EXPECT_EQ(Checker::isCombination(engine::getCards<13>(collection)), kindCase.kinds != None);
        EXPECT_EQ(Checker::isBomb(collection), (kindCase.kinds & (Four | DoubleSequence)) != 0)
            << kindCase.cards;
    }
}

TEST(Checker, Twos) {
    EXPECT_TRUE(Checker::isTwos(test::cards("2s")));
    EXPECT_TRUE(Checker::isTwos(test::cards("2c 2h")));
    EXPECT_FALSE(Checker::isTwos(test::cards("2s 2c 2h")));
    EXPECT_FALSE(Checker::isTwos(test::cards("As 2h"))); // the lowest card is no Two
    EXPECT_FALSE(Checker::isTwos(test::cards("")));
    EXPECT_FALSE(Checker::isTwos(test::cards("As")));
}

struct BeatCase {
    char const* table;
    char const* play;
    bool beats;
};

TEST(Checker, BeatsAndChops) {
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
        EXPECT_EQ(Checker::isGreaterThan(play, table), beatCase.beats);
    }
}

} // namespace
