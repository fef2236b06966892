/*
 * Makes the root of a search tree from a guess at the hidden hands. The cards of all seats but the
 * one to move are pooled, shuffled and dealt back in the same numbers, and deals that hold an
 * instant win are thrown away up to a limit.
 */
#include "gui/thirteen/RandomizedNodeCreator.hpp"

#include "engine/thirteen/InstantWin.hpp"
#include "mcts/detail/Random.hpp"

#include <algorithm>

namespace engine::thirteen {

namespace {

// Shuffles the hidden cards and deals them back to the seats that held them,
// seats 3 down to 0, each as many as it held.
void redeal(State& copy, State const& state, StaticVector<core::Card, 52>& cards,
            SizeType playerIndex) {
    // A fresh copy also wipes the instant win that a rejected attempt left behind.
    copy = state;
    std::shuffle(cards.begin(), cards.end(), mcts::detail::redealEngine());
    SizeType next = 0;
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (seat == playerIndex) {
            continue;
        }
        SizeType const count = state.getCollection(seat).getSize();
        if (count == 0) {
            continue;
        }
        core::CardCollection hand;
        for (SizeType taken = 0; taken < count; ++taken) {
            // The index runs on across seats: with hands of 5 and 3 cards the second takes cards 5
            // to 7, and the pool is used up exactly.
            hand.insert(cards[next++]);
        }
        copy.setCollection(seat, hand);
    }
}

} // namespace

mcts::Node<State> RandomizedNodeCreator::createNode(State const& state) const {
    SizeType const playerIndex = state.getNextPlayerIndex();
    core::CardCollection pool;
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (seat != playerIndex) {
            pool.insert(state.getCollection(seat));
        }
    }
    auto cards = getAllCards(pool);
    State copy;
    for (unsigned attempt = 0; attempt < MaxRedeals; ++attempt) {
        redeal(copy, state, cards, playerIndex);
        copy.checkInstantWin(false, 0, nullptr);
        if (copy.getInstantWin() == InstantWin::None) {
            return mcts::Node<State>::createRootNode(copy.getLastPlayerIndex(),
                                                     copy.getLastAction(), copy);
        }
    }
    // With the attempts spent, this last deal is taken unchecked, so a node is returned in any
    // case.
    redeal(copy, state, cards, playerIndex);
    return mcts::Node<State>::createRootNode(copy.getLastPlayerIndex(), copy.getLastAction(), copy);
}

} // namespace engine::thirteen
