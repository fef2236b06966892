// The state editor's cards against dealt and played states of the card
// engine: the pool is the deck less the hands, and no move doubles or loses
// a card.

#include "engine/thirteen/StateBuilder.hpp"
#include "interfaces/debug-scene/EditorHands.h"

#include <gtest/gtest.h>
#include <random>

namespace kartoval {
namespace {

using engine::core::CardCollection;
using engine::thirteen::DealSeeds;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::StateBuilder;

State dealt(std::uint32_t seed) {
    return StateBuilder(PointMode::CountCard).setDealSeeds(DealSeeds{seed, seed}).build();
}

// Plays until the pool is not empty and the game goes on (or it ends).
State played(std::uint32_t seed, int moves) {
    State state = dealt(seed);
    for (int i = 0; i < moves && !state.isOver(); ++i) {
        state.playRandomMove();
    }
    return state;
}

CardCollection handsUnion(const EditorHands& hands) {
    CardCollection all;
    for (const CardCollection& hand : hands.getHands()) {
        all.insert(hand);
    }
    return all;
}

TEST(EditorHands, ADealFillsTheFourHandsAndLeavesThePoolEmpty) {
    const State state = dealt(7);
    const EditorHands hands(state);
    for (unsigned seat = 0; seat < EditorHands::SeatCount; ++seat) {
        EXPECT_EQ(hands.getHand(seat), state.getCollection(seat));
        EXPECT_EQ(hands.getHand(seat).getSize(), 13u);
    }
    EXPECT_TRUE(hands.getPool().isEmpty());
    EXPECT_TRUE(hands.isComplete());
}

TEST(EditorHands, ThePoolIsTheDeckLessTheHandsAfterPlays) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const State state = played(seed, 9);
        const EditorHands hands(state);
        CardCollection expected = EditorHands::fullDeck();
        for (unsigned seat = 0; seat < EditorHands::SeatCount; ++seat) {
            EXPECT_EQ(hands.getHand(seat), state.getCollection(seat));
            expected.erase(state.getCollection(seat));
        }
        EXPECT_EQ(hands.getPool(), expected) << "seed " << seed;
        EXPECT_FALSE(hands.getPool().isEmpty()) << "seed " << seed;
        EXPECT_TRUE(hands.isComplete());
    }
}

TEST(EditorHands, MovingSelectedCardsToThePoolTakesOnlyWhatTheSeatHolds) {
    EditorHands hands(dealt(3));
    const CardCollection seat1 = hands.getHand(1);
    // Two of seat 1's cards and one of seat 2's (a stale selection).
    const CardCollection selected(seat1[0], seat1[5], hands.getHand(2)[0]);
    const CardCollection moved = hands.moveToPool(1, selected);
    EXPECT_EQ(moved, CardCollection(seat1[0], seat1[5]));
    EXPECT_EQ(hands.getHand(1).getSize(), 11u);
    EXPECT_EQ(hands.getPool(), moved);
    EXPECT_EQ(hands.getHand(2).getSize(), 13u);
    EXPECT_TRUE(hands.isComplete());
}

TEST(EditorHands, GatheringTakesSelectedCardsFromEveryHandAndThePool) {
    EditorHands hands(dealt(5));
    hands.moveToPool(3, hands.getHand(3)); // seat 3 out: its 13 cards in the pool
    EditorHands::Hands selected{};
    selected[0] = CardCollection(hands.getHand(0)[0]);
    selected[1] = CardCollection(hands.getHand(1)[1], hands.getHand(1)[2]);
    selected[2] = CardCollection(hands.getHand(2)[3]); // the target's own card
    const CardCollection fromPool(hands.getPool()[0], hands.getPool()[12]);
    const CardCollection ownBefore = hands.getHand(2);

    const EditorHands::Gathered gathered = hands.gather(2, selected, fromPool);

    EXPECT_EQ(gathered.fromHands[0], selected[0]);
    EXPECT_EQ(gathered.fromHands[1], selected[1]);
    EXPECT_EQ(gathered.fromHands[2], selected[2]);
    EXPECT_EQ(gathered.fromPool, fromPool);
    EXPECT_EQ(hands.getHand(2).getSize(), 13u + 1 + 2 + 2);
    EXPECT_TRUE(hands.getHand(2).contain(ownBefore));
    EXPECT_EQ(hands.getHand(0).getSize(), 12u);
    EXPECT_EQ(hands.getHand(1).getSize(), 11u);
    EXPECT_EQ(hands.getPool().getSize(), 11u);
    EXPECT_TRUE(hands.isComplete());
}

TEST(EditorHands, GatheringWithNothingSelectedChangesNothing) {
    const State state = played(11, 6);
    EditorHands hands(state);
    const EditorHands before = hands;
    const EditorHands::Gathered gathered = hands.gather(0, {}, {});
    EXPECT_TRUE(gathered.all().isEmpty());
    EXPECT_EQ(hands.getHands(), before.getHands());
    EXPECT_EQ(hands.getPool(), before.getPool());
}

// Random selections in random holders, moved at random: after each move the
// hands and the pool still hold every card exactly once.
TEST(EditorHands, RandomMovesKeepTheDeckCompleteAndDisjoint) {
    std::mt19937 random(42);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        EditorHands hands(played(seed, static_cast<int>(seed)));
        for (int move = 0; move < 200; ++move) {
            // Any mask at all: cards of other holders and bits beyond 51 too.
            auto randomSelection = [&] {
                return CardCollection(std::uniform_int_distribution<std::uint64_t>()(random));
            };
            const unsigned seat = random() % EditorHands::SeatCount;
            if (random() % 2 == 0) {
                hands.moveToPool(seat, randomSelection());
            } else {
                EditorHands::Hands selected;
                for (CardCollection& each : selected) {
                    each = randomSelection();
                }
                hands.gather(seat, selected, randomSelection());
            }
            ASSERT_TRUE(hands.isComplete()) << "seed " << seed << " move " << move;
            ASSERT_EQ(handsUnion(hands).intersect(hands.getPool()), CardCollection());
        }
    }
}

TEST(EditorHands, AStateHoldingACardTwiceShowsItOnce) {
    State state = dealt(9);
    const auto doubled = state.getCollection(0)[0];
    state.getCollection(3).insert(CardCollection(doubled));
    const EditorHands hands(state);
    EXPECT_TRUE(hands.isComplete());
    EXPECT_TRUE(hands.getHand(3).contain(CardCollection(doubled)));
    EXPECT_FALSE(hands.getHand(0).contain(CardCollection(doubled)));
}

} // namespace
} // namespace kartoval
