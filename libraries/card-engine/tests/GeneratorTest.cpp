/*
 * Pins the moves Generator reports for small hands, both on a lead, where the table text is empty,
 * and in answer to a table. Most checks go through test::legalMoves with one of two tags, full for
 * every choice of suits and reduced for a shorter set. ElementsAre compares the order of reporting
 * too, so a reordered search breaks those tests even when the moves are the same, while checks
 * through contains ignore order. Concepts and static asserts further down settle at compile time
 * which callbacks the finders accept, and later tests hold the offered moves against Checker.
 */
#include "GeneratorTestSupport.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::core::CardCollection;
using engine::thirteen::Checker;
using engine::thirteen::find_all_tag;
using engine::thirteen::find_optimized_tag;
using engine::thirteen::Generator;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Strings = std::vector<std::string>;

// The tags differ in type, not in value, so the choice of move set is made by overload at compile
// time. Code that switches between them at run time has to name both calls.
constexpr find_optimized_tag reduced;
constexpr find_all_tag full;

// Compares whole collections, so a move counts as present only when it has exactly these cards; a
// longer move that includes them is no match.
bool contains(test::Collections const& list, std::string const& cards) {
    return std::find(list.begin(), list.end(), test::cards(cards)) != list.end();
}

// With 9s 9h the full set still splits the pair into two singles, while the reduced set gives the
// pair alone, since it empties the hand at once.
TEST(Generator, HandThatIsOneCombinationLeadsOnlyItselfInTheReducedSet) {
    EXPECT_THAT(test::legalMoves("9s 9h", "", reduced), ElementsAre("9s 9h"));
    EXPECT_THAT(test::legalMoves("9s 9h", "", full), ElementsAre("9s", "9h", "9s 9h"));
    EXPECT_THAT(test::legalMoves("4s 5c 6d", "", reduced), ElementsAre("4s 5c 6d"));
}

// 5s is not offered alone: the lowest single is 5c, and the spade appears in the pair and the
// triple. The suit table below has the same pattern as 7s 7c 7h.
TEST(Generator, ReducedLeadOfThreeFivesAndANine) {
    EXPECT_THAT(test::legalMoves("5s 5c 5h 9d", "", reduced),
                ElementsAre("5c", "5s 5c", "5h", "5s 5c 5h", "9d"));
}

// The reduced lead at one rank, for every suit pattern. The hand adds a Three
// and a King so that it is no combination and forms no sequence.
TEST(Generator, ReducedLeadFollowsTheSuitPatternTable) {
    struct Row {
        char const* sevens;
        Strings offered;
    };
    // The rows count through the suits in binary, spades as the lowest bit and hearts as the
    // highest, so all sixteen subsets of one rank appear once each. Keep that order when editing,
    // as it makes a missing pattern easy to spot.
    Row const rows[] = {
        {"", {}},
        {"7s", {"7s"}},
        {"7c", {"7c"}},
        {"7s 7c", {"7s", "7s 7c"}},
        {"7d", {"7d"}},
        {"7s 7d", {"7s", "7d", "7s 7d"}},
        {"7c 7d", {"7c", "7c 7d"}},
        {"7s 7c 7d", {"7s", "7s 7c", "7s 7c 7d"}},
        {"7h", {"7h"}},
        {"7s 7h", {"7s", "7h", "7s 7h"}},
        {"7c 7h", {"7c", "7h", "7c 7h"}},
        {"7s 7c 7h", {"7c", "7s 7c", "7h", "7s 7c 7h"}},
        {"7d 7h", {"7d", "7d 7h"}},
        {"7s 7d 7h", {"7s", "7d", "7s 7d", "7s 7d 7h"}},
        {"7c 7d 7h", {"7c", "7c 7d", "7c 7d 7h"}},
        {"7s 7c 7d 7h", {"7s", "7s 7c", "7s 7c 7d", "7s 7c 7d 7h"}},
    };
    for (auto const& row : rows) {
        // Leads are reported by ascending rank, so the Three opens the list and the King closes
        // it. For the row 7s 7c the whole list is 3s, 7s, 7s 7c, Kd.
        Strings expected = {"3s"};
        expected.insert(expected.end(), row.offered.begin(), row.offered.end());
        expected.push_back("Kd");
        // The hand text may end in a space, as it does for the row without sevens, so the card
        // parser has to accept that.
        EXPECT_THAT(test::legalMoves(std::string("3s Kd ") + row.sevens, "", reduced),
                    ElementsAreArray(expected))
            << row.sevens;
    }
}

// The singles run downwards here: Qd, then 8c, which drops 8s as the card just beneath it. 7h sits
// just beneath 8s, but 8s was not reported, so 7h stays.
TEST(Generator, ReducedSinglesLeaveOutTheCardDirectlyBelowTheLastReported) {
    EXPECT_THAT(test::legalMoves("7h 8s 8c Qd", "7d", reduced),
                ElementsAre("pass", "Qd", "8c", "7h"));
}

// At equal rank the higher suit decides: 7c 7h beats 7s 7d because hearts rank above diamonds. The
// pair of Nines wins by rank and needs no heart.
TEST(Generator, ReducedPairsAtTheTableRankNeedTheHearts) {
    EXPECT_THAT(test::legalMoves("7c 7h 9c 9d", "7s 7d", reduced),
                ElementsAre("pass", "7c 7h", "9c 9d"));
}

// The Fives are too low to answer. Out of four Eights the reduced set gives one triple, the one
// without the spade, and against a four it gives whole fours up to the Twos.
TEST(Generator, ReducedTriplesAndFoursFromHigherRanks) {
    EXPECT_THAT(test::legalMoves("5s 5c 5d 8s 8c 8d 8h Js Jd Jh", "6s 6c 6d", reduced),
                ElementsAre("pass", "8c 8d 8h", "Js Jd Jh"));
    EXPECT_THAT(test::legalMoves("5s 5c 5d 5h 8s 8c 8d 8h 2s 2c 2d 2h", "6s 6c 6d 6h", reduced),
                ElementsAre("pass", "8s 8c 8d 8h", "2s 2c 2d 2h"));
}

// The full lead goes by size: singles, pairs, triples, then the four. The triples are ordered by
// the suit they leave out, from spades to hearts, so 7c 7d 7h comes first.
TEST(Generator, FullSetsGiveEveryChoiceOfSuits) {
    EXPECT_THAT(test::legalMoves("5s 5c 5h 9d", "", full),
                ElementsAre("5s", "5c", "5h", "9d", "5s 5c", "5s 5h", "5c 5h", "5s 5c 5h"));
    EXPECT_THAT(test::legalMoves("7s 7c 7d 7h", "", full),
                ElementsAre("7s", "7c", "7d", "7h", "7s 7c", "7s 7d", "7s 7h", "7c 7d", "7c 7h",
                            "7d 7h", "7c 7d 7h", "7s 7d 7h", "7s 7c 7h", "7s 7c 7d",
                            "7s 7c 7d 7h"));
    // The same hand and table as in the reduced singles test above: here 8s is included and the
    // singles run upwards, so the two sets differ in order as well as in content.
    EXPECT_THAT(test::legalMoves("7h 8s 8c Qd", "7d", full),
                ElementsAre("pass", "7h", "8s", "8c", "Qd"));
}

// With 6h as top, the Five enters as 5d and is exchanged for 5c once 4s arrives, which gives 4s 5c
// 6h. 5d then serves as a top of its own for 3s 4s 5d, and 5c, directly below it, does not.
TEST(Generator, SequencesComeFromTheHighestTopDown) {
    // Tops in descending order; the card directly below a top is no new top.
    // The lowest rank enters at its highest suit and is exchanged for its
    // lowest suit when the next rank arrives.
    EXPECT_THAT(
        test::legalMoves("3s 4s 5c 5d 6h", "", reduced),
        ElementsAre("3s", "4s", "5c", "5c 5d", "6h", "4s 5c 6h", "3s 4s 5c 6h", "3s 4s 5d"));
    // Nothing lower than the Four arrives, so it keeps its highest suit, 4h, and 4s is never tried
    // as the bottom card.
    EXPECT_THAT(test::legalMoves("4s 4h 5c 6d", "3c 4c 5s", reduced),
                ElementsAre("pass", "4h 5c 6d"));
}

TEST(Generator, NoSequenceContainsATwo) {
    // Passing collections instead of text picks the overload that returns collections, which
    // contains needs. An empty table collection means a lead.
    auto const reducedMoves =
        test::legalMoves(test::cards("Qs Kc Ad 2h 5s"), CardCollection(), reduced);
    auto const fullMoves = test::legalMoves(test::cards("Qs Kc Ad 2h 5s"), CardCollection(), full);
    for (auto const* moves : {&reducedMoves, &fullMoves}) {
        EXPECT_TRUE(contains(*moves, "Qs Kc Ad"));
        EXPECT_FALSE(contains(*moves, "Kc Ad 2h"));
        EXPECT_FALSE(contains(*moves, "Qs Kc Ad 2h"));
    }
}

// An answer must have the table's length, so the five-card run from 7d to Jc is absent. Two tops,
// Jc and 10s, times two Nines and two Eights make the eight sequences after the pass.
TEST(Generator, FullSetAgainstASequenceOffersEveryHigherSuitChoice) {
    EXPECT_THAT(test::legalMoves("7d 8c 8d 9d 9h 10s Jc", "6s 7s 8s 9c", full),
                ElementsAre("pass", "8d 9h 10s Jc", "8c 9h 10s Jc", "8d 9d 10s Jc", "8c 9d 10s Jc",
                            "7d 8d 9h 10s", "7d 8c 9h 10s", "7d 8d 9d 10s", "7d 8c 9d 10s"));
}

TEST(Generator, BombsAgainstTwosAndFours) {
    std::string const pairs = "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c";
    // Reduces the moves to their distinct sizes in ascending order, where 0 stands for the pass.
    // The hand is six pairs in a row, so double sequences of 6, 8, 10 and 12 cards are all
    // available. The tag parameter is auto because the two tags have different types.
    auto const sizes = [&](std::string const& table, auto tag) {
        auto moves = test::legalMoves(test::cards(pairs), test::cards(table), tag);
        auto result = test::sizesOf(moves);
        std::sort(result.begin(), result.end());
        // std::unique removes only neighbouring duplicates, so the sort above has to come first.
        result.erase(std::unique(result.begin(), result.end()), result.end());
        return result;
    };
    // A single Two falls to double sequences of any length.
    EXPECT_THAT(sizes("2h", reduced), ElementsAre(0u, 6u, 8u, 10u, 12u));
    EXPECT_THAT(sizes("2h", full), ElementsAre(0u, 6u, 8u, 10u, 12u));
    // A pair of Twos: the reduced set keeps to 8 cards, the full set offers
    // every double sequence of 8 or more, which all chop it.
    EXPECT_THAT(sizes("2s 2h", reduced), ElementsAre(0u, 8u));
    EXPECT_THAT(sizes("2s 2h", full), ElementsAre(0u, 8u, 10u, 12u));
    // A four falls only to 8 cards.
    EXPECT_THAT(sizes("9s 9c 9d 9h", reduced), ElementsAre(0u, 8u));
    // The hand holds no four, so a double sequence is its one way to answer the four Nines.
    EXPECT_THAT(sizes("9s 9c 9d 9h", full), ElementsAre(0u, 8u));
}

TEST(Generator, FoursChopOnlyASixCardDoubleSequence) {
    std::string const hand = "4s 4c 4d 4h 9s 9c 10s 10c Js Jc Qs Qc";
    // The tags have no common type to loop over, so a number selects the call. Both branches
    // return the same vector of texts, as the conditional operator requires.
    for (auto tag : {0, 1}) {
        auto const eight = tag == 0 ? test::legalMoves(hand, "5d 5h 6d 6h 7d 7h 8d 8h", reduced)
                                    : test::legalMoves(hand, "5d 5h 6d 6h 7d 7h 8d 8h", full);
        EXPECT_THAT(eight, ElementsAre("pass", "9s 9c 10s 10c Js Jc Qs Qc"));
    }
    // Tops run downwards: Q gives three pairs and then four, J gives three, and the four comes
    // last. The four Fours count although they rank below every card on the table.
    EXPECT_THAT(test::legalMoves(hand, "5d 5h 6d 6h 7d 7h", reduced),
                ElementsAre("pass", "10s 10c Js Jc Qs Qc", "9s 9c 10s 10c Js Jc Qs Qc",
                            "9s 9c 10s 10c Js Jc", "4s 4c 4d 4h"));
}

// Leading, four Twos are offered as a move of four cards, yet findFoaks passes over them and
// reports only the Threes.
TEST(Generator, FoursOfTwosLeadAsAFourButAreNoFoak) {
    EXPECT_THAT(test::legalMoves("2s 2c 2d 2h 3s", "", reduced),
                ElementsAre("3s", "2s", "2s 2c", "2s 2c 2d", "2s 2c 2d 2h"));
    test::Collections fours;
    Generator(test::cards("2s 2c 2d 2h 3s 3c 3d 3h"))
        .findFoaks([&fours](CardCollection const& four) { fours.push_back(four); },
                   engine::thirteen::find_tag());
    EXPECT_THAT(test::texts(fours), ElementsAre("3s 3c 3d 3h"));
}

TEST(Generator, DefaultPredicates) {
    // Both predicates receive a number of cards, not of ranks: three pairs are 6, and 7 is refused
    // because pairs cannot give an odd count.
    auto const& sequence = Generator::getDefaultSequencePredicate();
    auto const& doubleSequence = Generator::getDefaultDoubleSequencePredicate();
    EXPECT_FALSE(sequence(2));
    EXPECT_TRUE(sequence(3));
    EXPECT_TRUE(sequence(12));
    EXPECT_FALSE(doubleSequence(4));
    EXPECT_FALSE(doubleSequence(7));
    EXPECT_TRUE(doubleSequence(6));
    EXPECT_TRUE(doubleSequence(12));
}

// The finders take their callback and predicate only as temporaries made in
// the call, from a lambda or a named callable written there. A reference kept
// in a variable (`CollectionFunction fn = [&](...) {...};`) refers to a lambda
// that is already gone, so passing it does not compile.
using engine::thirteen::CollectionFunction;
using engine::thirteen::CountPredicate;
using engine::thirteen::State;
using Report = decltype([](CardCollection const&) {});

// std::forward keeps the value category, so instantiating with Report& tests a named callable and
// with Report a temporary. Each call inside must compile for the concept to hold.
template <class Callback>
concept GeneratorTakes = requires(Generator const& generator, Callback&& callback) {
    generator.findLegalMoves(std::forward<Callback>(callback), find_all_tag());
    generator.findBetterSingles(std::forward<Callback>(callback), find_optimized_tag());
};
template <class Predicate>
concept SequenceFinderTakes = requires(Generator const& generator, Predicate&& predicate) {
    // Report has no captures, so in C++20 it can be default-constructed here, which leaves the
    // predicate as the only argument under test.
    generator.findSequences(Report(), find_all_tag(), std::forward<Predicate>(predicate));
};
template <class Callback>
concept StateTakes = requires(State const& state, Callback&& callback) {
    state.findMoves(0, std::forward<Callback>(callback), find_all_tag());
};

// These positive checks give the negative ones their meaning. If a finder's signature changed so
// that no call compiled, the negated asserts would still hold, but this line would fail.
static_assert(GeneratorTakes<Report> && GeneratorTakes<Report&> && GeneratorTakes<Report const&>);
static_assert(not GeneratorTakes<CollectionFunction&> &&
              not GeneratorTakes<CollectionFunction const&>);
// A bare function pointer and a CountPredicate passed as a temporary are accepted; the next assert
// refuses the same CountPredicate once it has a name.
static_assert(SequenceFinderTakes<bool (*)(engine::SizeType)> &&
              SequenceFinderTakes<CountPredicate>);
static_assert(not SequenceFinderTakes<CountPredicate&> &&
              not SequenceFinderTakes<CountPredicate const&>);
// State::findMoves reports Action objects instead of collections, so it has a callback type of its
// own and is checked separately.
static_assert(StateTakes<decltype([](engine::thirteen::Action const&) {})>);
static_assert(not StateTakes<State::FindCallback&>);

// Named lambdas are accepted because the wrapper around them is a temporary of the call, while
// record and fourCards themselves outlive it.
TEST(Generator, ANamedCallbackAndPredicateAreTakenAsTheyStand) {
    Generator const generator(test::cards("3s 4s 5s 6c"));
    Strings found;
    auto const record = [&found](CardCollection const& move) {
        found.push_back(test::text(move));
    };
    auto const fourCards = [](engine::SizeType count) {
        return count == 4;
    };
    // Only the four-card run passes the predicate and gives the first entry. The second call adds
    // the other three: two with 6c as top, then 3s 4s 5s.
    generator.findSequences(record, find_all_tag(), fourCards);
    generator.findSequences(record, find_optimized_tag(), Generator::getDefaultSequencePredicate());
    EXPECT_THAT(found, ElementsAre("3s 4s 5s 6c", "4s 5s 6c", "3s 4s 5s 6c", "3s 4s 5s"));
}

// Faults mended: every move offered must pass the checker, and the full set
// must hold every play the checker accepts.
TEST(Generator, NoLongerDoubleSequenceIsOfferedAgainstAShorterOne) {
    std::string const fivePairs = "7s 7c 8s 8c 9s 9c 10s 10c Js Jc";
    for (std::string const table : {"3s 3c 4s 4c 5s 5c 6s 6c", "3s 3c 4s 4c 5s 5c"}) {
        for (auto const& moves :
             {test::legalMoves(test::cards(fivePairs), test::cards(table), reduced),
              test::legalMoves(test::cards(fivePairs), test::cards(table), full)}) {
            // The first move is the pass. Without this check a generator that offered nothing else
            // would skip the loop and pass the test.
            ASSERT_GT(moves.size(), 1u);
            for (std::size_t k = 1; k < moves.size(); ++k) {
                // The hand's full run from 7 to J has 10 cards, while against either table the
                // permitted answers have at most 8.
                EXPECT_NE(moves[k].getSize(), 10u) << test::text(moves[k]) << " on " << table;
                EXPECT_TRUE(Checker::isGreaterThan(moves[k], test::cards(table)))
                    << test::text(moves[k]) << " on " << table;
            }
        }
    }
}

TEST(Generator, FullSetOffersALowEightCardDoubleSequenceAgainstASixCardOne) {
    // No six-card run of this hand reaches the Kings, so the eight cards win by length alone,
    // whatever their rank.
    auto const moves = test::legalMoves(test::cards("3d 3h 4d 4h 5d 5h 6d 6h 9s"),
                                        test::cards("Js Jc Qs Qc Ks Kc"), full);
    EXPECT_TRUE(contains(moves, "3d 3h 4d 4h 5d 5h 6d 6h"));
}

// Covers the three places where four Twos may be played: on a lead, on a lower four, and on a
// six-card double sequence.
TEST(Generator, FullSetOffersFourTwosWhereverAFourBeatsTheTable) {
    std::string const hand = "2s 2c 2d 2h 5s";
    EXPECT_TRUE(
        contains(test::legalMoves(test::cards(hand), CardCollection(), full), "2s 2c 2d 2h"));
    EXPECT_TRUE(contains(test::legalMoves(test::cards(hand), test::cards("9s 9c 9d 9h"), full),
                         "2s 2c 2d 2h"));
    EXPECT_TRUE(
        contains(test::legalMoves(test::cards(hand), test::cards("3s 3c 4s 4c 5d 5h"), full),
                 "2s 2c 2d 2h"));
}

// What the full set offers as the only chop of three pairs, the reduced set
// offers too: whether a seat that passed could have beaten the table is read
// from it, and the search may play it.
TEST(Generator, ReducedSetOffersTheOnlyChopsOfASixCardDoubleSequence) {
    // One table serves both hands. Each hand has a single way to beat it: the first its eight-card
    // run, the second its four Twos.
    auto const table = test::cards("Js Jc Qs Qc Ks Kc");
    EXPECT_TRUE(
        contains(test::legalMoves(test::cards("3d 3h 4d 4h 5d 5h 6d 6h 9s"), table, reduced),
                 "3d 3h 4d 4h 5d 5h 6d 6h"));
    EXPECT_TRUE(
        contains(test::legalMoves(test::cards("2s 2c 2d 2h 5s"), table, reduced), "2s 2c 2d 2h"));
}

} // namespace
