// The deal: the shuffle, the rigging with the preset hands, the hand swap,
// the first lead, dealing given hands and continuing from a finished game.

#include "StateTestSupport.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/thirteen/PresetHands.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using namespace test;
using engine::thirteen::DealSeeds;
using engine::thirteen::presetHandTableA;
using engine::thirteen::presetHandTableB;

enum class Rigging { None, TableA, TableB };

// Compares the whole hand by its mask. Table A is asked first, but the order does not matter,
// because a test below checks that the tables share no hand.
Rigging riggingOf(CardCollection const& hand) {
    auto const isIn = [&hand](auto const& table) {
        return std::find(table.begin(), table.end(), hand.getMask()) != table.end();
    };
    return isIn(presetHandTableA)   ? Rigging::TableA
           : isIn(presetHandTableB) ? Rigging::TableB
                                    : Rigging::None;
}

// The first rigging seed from `from` on whose deal takes the wanted decision.
std::uint32_t riggingSeedFor(Rigging wanted, std::uint32_t from = 0) {
    // The loop has no upper bound and ends when a fitting seed turns up. Shuffle 1 and level 0 are
    // fixed here, yet callers use the seed with other shuffles at level 0, so the decision must
    // not depend on the shuffle.
    for (std::uint32_t seed = from;; ++seed) {
        auto const dealt =
            StateBuilder::generateCardCollections(StateBuilder::generateCardIndices(1), 0, seed);
        if (riggingOf(dealt[0]) == wanted) {
            return seed;
        }
    }
}

void expectAWholeDeal(Array<CardCollection> const& dealt) {
    CardCollection all;
    for (auto const& hand : dealt) {
        EXPECT_EQ(hand.getSize(), 13u);
        // The overlap is tested before the hand is added, since afterwards it would always overlap
        // itself. Four separate hands of 13 then make up the 52 cards.
        EXPECT_TRUE(all.intersect(hand).isEmpty());
        all.insert(hand);
    }
    EXPECT_EQ(all.getSize(), 52u);
}

TEST(StateBuilder, AFirstDealRequiresTheThreeOfSpadesAndItsHolderLeads) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        // The first seed drives the shuffle and the second the rigging, so the 40 rounds vary
        // both.
        auto const state =
            StateBuilder(PointMode::CountCard).setDealSeeds({seed, seed * 7}).build();
        EXPECT_EQ(state.getRequiredCollection(), cards("3s"));
        EXPECT_TRUE(state.getCollection(state.getNextPlayerIndex()).contain(card("3s")));
        EXPECT_TRUE(state.isNew());
        EXPECT_EQ(state.getPointMode(), PointMode::CountCard);
        Array<CardCollection> dealt{};
        for (SizeType seat = 0; seat < 4; ++seat) {
            dealt[seat] = state.getCollection(seat);
        }
        expectAWholeDeal(dealt);
    }
}

TEST(StateBuilder, ProductionDealsAreWholeDealsToo) {
    // No seeds are set, so the test checks just what must hold for whatever deal comes out.
    auto const state = StateBuilder(PointMode::Casino).build();
    Array<CardCollection> dealt{};
    for (SizeType seat = 0; seat < 4; ++seat) {
        dealt[seat] = state.getCollection(seat);
    }
    expectAWholeDeal(dealt);
    EXPECT_EQ(state.getPointMode(), PointMode::Casino);
}

TEST(StateBuilder, WithoutRiggingEachSeatHoldsItsBlockOfTheShuffledDeck) {
    auto const indices = StateBuilder::generateCardIndices(12345);
    auto const dealt =
        StateBuilder::generateCardCollections(indices, 0, riggingSeedFor(Rigging::None));
    for (SizeType seat = 0; seat < 4; ++seat) {
        CardCollection block;
        // Seat 2, for example, takes positions 26 to 38 of the shuffled indices.
        for (SizeType position = 13 * seat; position < 13 * seat + 13; ++position) {
            block.insert(engine::core::Card(indices[position]));
        }
        EXPECT_EQ(dealt[seat], block) << seat;
    }
}

TEST(StateBuilder, ARiggedDealGivesSeatZeroATableHandAndKeepsTheDealWhole) {
    for (auto const table : {Rigging::TableA, Rigging::TableB}) {
        auto const seed = riggingSeedFor(table);
        auto const dealt =
            StateBuilder::generateCardCollections(StateBuilder::generateCardIndices(99), 0, seed);
        EXPECT_EQ(riggingOf(dealt[0]), table);
        // Putting a table hand into seat 0 must move cards between seats, or some would appear
        // twice and others be missing.
        expectAWholeDeal(dealt);
    }
}

TEST(StateBuilder, DealsInTheSameSecondTakeTheSameRiggingButShuffleApart) {
    auto const seed = riggingSeedFor(Rigging::TableA);
    auto const first = StateBuilder(PointMode::CountCard).setDealSeeds({1, seed}).build();
    auto const second = StateBuilder(PointMode::CountCard).setDealSeeds({2, seed}).build();
    EXPECT_EQ(first.getCollection(0), second.getCollection(0));
    // The rigging seed picks the same table hand for seat 0 in both deals, while the cards around
    // it still follow the shuffle seeds 1 and 2.
    EXPECT_NE(first.getCollection(1), second.getCollection(1));
    auto const again = StateBuilder(PointMode::CountCard).setDealSeeds({1, seed}).build();
    // Comparing the saved states covers the whole position, so equal seeds must repeat more than
    // the hands.
    EXPECT_EQ(again.save(), first.save());
}

// How often seat 0 gets a table hand, by deal level: at level 0 about 45 in
// 100 deals from table A and 7 from table B.
struct LevelCase {
    int level;
    double tableA;
    double tableB;
};

class RiggingShare : public testing::TestWithParam<LevelCase> {};

TEST_P(RiggingShare, FollowsTheThresholdsOfTheDealLevel) {
    auto const [level, tableA, tableB] = GetParam();
    constexpr int Deals = 2000;
    int fromA = 0;
    int fromB = 0;
    // One shuffle serves all deals, which leaves the rigging seed as the only thing that varies
    // within a level.
    auto const indices = StateBuilder::generateCardIndices(5);
    for (std::uint32_t seed = 0; seed < Deals; ++seed) {
        // The product wraps modulo 2^32 and spreads neighbouring seeds far apart. As the factor is
        // odd, different seeds stay different.
        auto const rigging =
            riggingOf(StateBuilder::generateCardCollections(indices, level, seed * 2654435761u)[0]);
        fromA += rigging == Rigging::TableA ? 1 : 0;
        fromB += rigging == Rigging::TableB ? 1 : 0;
    }
    // With 2000 deals, a share of 0.448 has a standard deviation of about 0.011, so 0.04 leaves
    // more than three of them. The seeds are fixed, so a run repeats exactly.
    EXPECT_NEAR(fromA / double(Deals), tableA, 0.04);
    EXPECT_NEAR(fromB / double(Deals), tableB, 0.025);
}

// The chances follow from the three draws: a table hand when r1 < t1 or
// r2 < t2, from table B when also r2 < t3 and r3 >= 70.
INSTANTIATE_TEST_SUITE_P(Levels, RiggingShare,
                         testing::Values(LevelCase{0, 0.448, 0.072}, LevelCase{3, 0.34, 0.03},
                                         LevelCase{5, 0.286, 0.024}, LevelCase{6, 0.042, 0.018}),
                         [](auto const& info) { return std::to_string(info.param.level); });

TEST(StateBuilder, SwappingAHandMovesOnlyTheMissingCardsOneForOne) {
    auto dealt = hands(
        {"3s 3c 3d 3h 4s 4c 4d 4h 5s 5c 5d 5h 6s", "6c 6d 6h 7s 7c 7d 7h 8s 8c 8d 8h 9s 9c",
         "9d 9h 10s 10c 10d 10h Js Jc Jd Jh Qs Qc Qd", "Qh Ks Kc Kd Kh As Ac Ad Ah 2s 2c 2d 2h"});
    // Seat 0 already holds the first ten cards of the target and lacks 9s, Ks and 2h, which leaves
    // 5d, 5h and 6s to give away. Seat 3 gives Ks and 2h and gets 5d and 5h; seat 1 gives 9s and
    // gets 6s. Seat 2 holds nothing that is wanted and keeps its hand.
    auto const target = cards("3s 3c 3d 3h 4s 4c 4d 4h 5s 5c 9s Ks 2h");
    StateBuilder::swapCardCollection(dealt, 0, target);
    EXPECT_EQ(dealt[0], target);
    // Seat 3 is visited first and gets the lowest spare card, then seat 1.
    EXPECT_EQ(dealt[3], cards("Qh Kc Kd Kh As Ac Ad Ah 2s 2c 2d 5d 5h"));
    EXPECT_EQ(dealt[1], cards("6c 6d 6h 7s 7c 7d 7h 8s 8c 8d 8h 9c 6s"));
    EXPECT_EQ(dealt[2], cards("9d 9h 10s 10c 10d 10h Js Jc Jd Jh Qs Qc Qd"));
}

TEST(StateBuilder, GivenHandsAreDealtUnchanged) {
    auto const given = twoDragonHeads();
    auto const state = StateBuilder(PointMode::Score).setCardCollections(given).build();
    for (SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(state.getCollection(seat), given[seat]);
    }
    EXPECT_EQ(state.getNextPlayerIndex(), 2u);
}

// Given hands without the Three of Spades used to leave nobody to lead.
TEST(StateBuilder, GivenHandsWithoutTheThreeOfSpadesRequireTheLowestCardInPlay) {
    auto const state = StateBuilder(PointMode::CountCard)
                           .setCardCollections(hands({"9c Kd", "5h 7s", "4c 9h", "Ah 2s"}))
                           .build();
    EXPECT_EQ(state.getRequiredCollection(), cards("4c"));
    EXPECT_EQ(state.getNextPlayerIndex(), 2u);
    // Seat 2 holds 4c and 9h, but the first lead must contain the required 4c, which leaves that
    // single card as the one move.
    EXPECT_EQ(state.getLegalMoves(2).size(), 1u);
    auto played = state;
    played.applyAction(play("4c"));
    EXPECT_EQ(played.getNextPlayerIndex(), 3u);
}

State finishedGame(Array<CardCollection> const& given, std::vector<Action> const& moves) {
    auto state = StateBuilder(PointMode::CountCard).setCardCollections(given).build();
    // Hands that win at the deal end the game here, so such callers pass no moves. For other hands
    // the moves must play the game to its end.
    state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
    for (auto const& move : moves) {
        state.applyAction(move);
    }
    EXPECT_TRUE(state.isOver());
    return state;
}

TEST(StateBuilder, ContinuingAfterAnOrdinaryGameLetsItsWinnerLeadFreely) {
    // Seat 0 holds one card, so playing it empties the hand and ends the game with seat 0 as
    // winner.
    auto const last = finishedGame(hands({"3s", "4c 5c", "6c 7c", "8c 9c"}), {play("3s")});
    // Ten different deals show that seat 0 leads because it won, and not because it happened to
    // get the Three of Spades.
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        auto const next = StateBuilder(PointMode::CountCard)
                              .setLastState(last)
                              .setDealSeeds({seed, seed})
                              .build();
        EXPECT_TRUE(next.getRequiredCollection().isEmpty());
        EXPECT_EQ(next.getNextPlayerIndex(), 0u);
        EXPECT_TRUE(next.isNew());
        EXPECT_EQ(next.getPoints(0), 0);
    }
}

TEST(StateBuilder, ContinuingAfterAnInstantWinRequiresTheThreeOfSpadesAgain) {
    // The move list is empty because these hands end the game by an instant win, and that is the
    // case in which the winner does not get the free lead.
    auto const last = finishedGame(twoDragonHeads(), {});
    auto const next =
        StateBuilder(PointMode::CountCard).setLastState(last).setDealSeeds({3, 4}).build();
    EXPECT_EQ(next.getRequiredCollection(), cards("3s"));
    EXPECT_TRUE(next.getCollection(next.getNextPlayerIndex()).contain(card("3s")));
}

TEST(StateBuilder, ACopyOwnsItsOwnConfiguration) {
    StateBuilder original(PointMode::Score);
    original.setCardCollections(hands({"3s", "4c", "5c", "6c"}));
    StateBuilder copy = original;
    // Changing the original after the copy shows whether they share their settings: if they did,
    // the copy would build a hand with 7s instead of 3s.
    original.setCardCollections(hands({"7s", "4c", "5c", "6c"}));
    EXPECT_EQ(copy.build().getCollection(0), cards("3s"));
    EXPECT_EQ(copy.getDealLevel(), 0);
}

TEST(PresetHandTables, EveryEntryIsAThirteenCardHandAndNoHandIsInBoth) {
    std::set<std::uint64_t> const inA(presetHandTableA.begin(), presetHandTableA.end());
    for (auto const mask : presetHandTableA) {
        EXPECT_EQ(CardCollection(mask).getSize(), 13u);
        // The 52 cards take bits 0 to 51 of a mask, so anything left after the shift would be a
        // bit that is no card.
        EXPECT_EQ(mask >> 52, 0u);
    }
    for (auto const mask : presetHandTableB) {
        EXPECT_EQ(CardCollection(mask).getSize(), 13u);
        EXPECT_EQ(mask >> 52, 0u);
        // The set built from table A makes this a quick lookup for each hand of table B.
        EXPECT_EQ(inA.count(mask), 0u) << mask;
    }
}

// Ranks below the Two held at least `atLeast` times, as a bit per rank.
unsigned ranksHeld(CardCollection const& hand, unsigned atLeast) {
    unsigned ranks = 0;
    // Rank 12, the Two, is left out, so it cannot lengthen a run. A hand of 3s 3c 4d gives binary
    // 11 for at least one card and 01 for at least two.
    for (unsigned rank = 0; rank < 12; ++rank) {
        if (hand.intersect(engine::core::CardRank(rank)).getSize() >= atLeast) {
            ranks |= 1u << rank;
        }
    }
    return ranks;
}

bool hasRun(unsigned ranks, unsigned length) {
    // Starts with all bits set; after the loop, bit i survives only if ranks i to i + length - 1
    // are all present. For ranks 01110 and length 3, the shifted values 01110, 00111 and 00011
    // leave 00010, a run that starts at rank 1. With length 4 nothing is left.
    unsigned run = ~0u;
    for (unsigned shift = 0; shift < length; ++shift) {
        run &= ranks >> shift;
    }
    return run != 0;
}

TEST(PresetHandTables, TableAHoldsDistinctHandsWithARunAndNoLoneTwo) {
    // The set drops repeats, so its size is the number of different hands in the table.
    EXPECT_EQ(std::set<std::uint64_t>(presetHandTableA.begin(), presetHandTableA.end()).size(),
              2400u);
    for (auto const mask : presetHandTableA) {
        CardCollection const hand(mask);
        EXPECT_TRUE(hasRun(ranksHeld(hand, 1), 4)) << text(hand);
        // No Two at all, or two and more, passes; exactly one fails.
        EXPECT_NE(hand.intersect(engine::core::CardRank::Two).getSize(), 1u) << text(hand);
    }
}

TEST(PresetHandTables, TableBHoldsABombInEveryHandAndTenHandsTwice) {
    std::map<std::uint64_t, int> counts;
    for (auto const mask : presetHandTableB) {
        CardCollection const hand(mask);
        // A bomb is either four cards of one rank or pairs in three neighbouring ranks. Both
        // checks use ranksHeld, so Twos count towards neither.
        bool const four = ranksHeld(hand, 4) != 0;
        bool const pairs = hasRun(ranksHeld(hand, 2), 3);
        EXPECT_TRUE(four || pairs) << text(hand);
        ++counts[mask];
    }
    int twice = 0;
    for (auto const& [mask, count] : counts) {
        EXPECT_LE(count, 2);
        // A map entry stands for one hand however often it occurs, so this counts hands and not
        // table rows.
        twice += count == 2 ? 1 : 0;
    }
    EXPECT_EQ(twice, 10);
}

// The length is deduced from the array, so tables of different sizes can be passed without a
// separate count.
template <std::size_t Size>
double instantWinShare(std::array<std::uint64_t, Size> const& table) {
    int wins = 0;
    for (auto const mask : table) {
        // Receives the cards of the winning combination, which are not used here; the returned
        // kind of win is what decides.
        CardCollection out;
        wins += engine::thirteen::Generator(CardCollection(mask))
                            .findInstantWinCombination(out, true) != InstantWin::None
                    ? 1
                    : 0;
    }
    return wins / double(Size);
}

TEST(PresetHandTables, AboutOneHandInTwentyOfAAndOneInTenOfBWinsAtTheDeal) {
    // The share is taken over table rows, so a hand that occurs twice weighs twice. Nothing is
    // drawn at random, and the tolerance allows for the rounded figures.
    EXPECT_NEAR(instantWinShare(presetHandTableA), 0.05, 0.005);
    EXPECT_NEAR(instantWinShare(presetHandTableB), 0.10, 0.005);
}

} // namespace
