/*
 * Checks that a search root built from a position has its hidden hands dealt anew, while the
 * mover's hand, the sizes of the other hands, the table and the turn carry over. Both tests
 * compare the root's state with the state it came from. They pool the three other hands to show
 * that cards changed owner among the hidden seats and none was lost or leaked. The second test
 * needs creation to return even though the mover's own hand is an instant win.
 */
#include "gui/thirteen/RandomizedNodeCreator.hpp"

#include "SearchPositions.hpp"
#include "StateTestSupport.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::core::CardCollection;
using engine::thirteen::RandomizedNodeCreator;

// Equal pools for two states mean that the same cards are hidden from this seat, whoever holds
// them.
CardCollection unionOfOthers(test::State const& state, engine::SizeType seat) {
    CardCollection pool;
    for (engine::SizeType other = 0; other < 4; ++other) {
        if (other != seat) {
            pool.insert(state.getCollection(other));
        }
    }
    return pool;
}

TEST(RandomizedNodeCreator, DealsTheHiddenCardsAnewAndKeepsEverythingElse) {
    // Seat 1 moves with a single Five on the table; seat 3 has gone out of
    // nothing yet but holds fewer cards.
    auto const state =
        test::position(test::PointMode::CountCard,
                       {"3c 4d 6h 8s 9c Jd Kh", "3s 4s 5c 7d 9h", "6s 7c 8d 10h Qs Ac", "Jc 2d"},
                       {{"next_player_index", "1"},
                        {"last_player_index", "0"},
                        {"winning_player_index", "0"},
                        {"winning_collection", std::to_string(test::cards("5s").getMask())},
                        {"last_collection", std::to_string(test::cards("5s").getMask())}});
    // One redeal may happen to give back the same hands, so a change in any of the 20 deals is
    // enough and the flag is checked after the loop.
    bool handsMoved = false;
    for (int deal = 0; deal < 20; ++deal) {
        auto const root = RandomizedNodeCreator().createNode(state);
        auto const& dealt = root.getState();
        EXPECT_EQ(dealt.getCollection(1), state.getCollection(1));
        for (engine::SizeType seat : {0u, 2u, 3u}) {
            EXPECT_EQ(dealt.getCollection(seat).getSize(), state.getCollection(seat).getSize());
            handsMoved = handsMoved || dealt.getCollection(seat) != state.getCollection(seat);
        }
        EXPECT_EQ(unionOfOthers(dealt, 1), unionOfOthers(state, 1));
        EXPECT_EQ(dealt.getWinningCollection(), state.getWinningCollection());
        EXPECT_EQ(dealt.getNextPlayerIndex(), 1u);
        // The root stands for the move already made: seat 0 played the Five, while the state
        // inside it has seat 1 to move.
        EXPECT_EQ(root.getPlayerIndex(), 0u);
        EXPECT_EQ(root.getAction().getCollection(), test::cards("5s"));
        EXPECT_EQ(dealt.getInstantWin(), test::InstantWin::None);
        EXPECT_TRUE(root.isRoot());
    }
    EXPECT_TRUE(handsMoved);
}

TEST(RandomizedNodeCreator, AnInstantWinInTheMoversOwnHandDoesNotMakeItDealForever) {
    auto const state = test::selfWinningPosition();
    auto const root = RandomizedNodeCreator().createNode(state);
    EXPECT_EQ(root.getState().getCollection(0), state.getCollection(0));
    EXPECT_FALSE(root.getState().isOver());
    EXPECT_EQ(unionOfOthers(root.getState(), 0), unionOfOthers(state, 0));
}

} // namespace
