/*
 * Turns each command into a new game state plus the events that describe it. The process methods
 * assert canProcess and leave the given state untouched: plays, passes and assigned hands work on
 * a copy, new and continued games on a fresh deal. The two dealing commands share one helper,
 * which announces the hands before it looks for an instant win.
 */
#include "engine/thirteen/StateCommands.hpp"

#include "engine/utility/Assert.hpp"

namespace engine::thirteen::command {

using core::CardCollection;

namespace {

// A deal, its announcement, and the end of the game when a hand wins at once.
State deal(StateBuilder const& builder, bool firstMatch, core::StateEventList& events) {
    // The deal is announced first, while the state is still new and the hands are as dealt. The
    // search for an instant win starts at the opener, so that seat wins if several qualify.
    auto state = builder.build();
    events.push_back(state.newGameEvent());
    state.checkInstantWin(firstMatch, state.getNextPlayerIndex(), &events);
    return state;
}

} // namespace

State NewGame::process(State const* state_, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state_));
    return deal(builder_, true, events);
}

State ContinueGame::process(State const* state, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state));
    // The state passed in supplies only the point mode; the opener comes from the command's own
    // state_.
    StateBuilder builder(state->getPointMode());
    builder.setLastState(state_);
    if (hands_) {
        builder.setCardCollections(*hands_);
    }
    // Four threes and three sequential pairs count only on a new game.
    return deal(builder, false, events);
}

State LoadGame::process(State const* state, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state));
    events.push_back(core::make_state_event<RefreshEvent>(state_));
    return state_;
}

State Play::process(State const* state_, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state_));
    // The action is applied for whichever seat is next in the copy; the command names no seat.
    auto next = *state_;
    next.applyAction(Action::createPlayAction(collection_), events);
    return next;
}

State Pass::process(State const* state_, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state_));
    auto next = *state_;
    next.applyAction(Action::createPassAction(), events);
    return next;
}

AssignCollection& AssignCollection::setCollection(SizeType playerIndex,
                                                  CardCollection const& collection) {
    collections_.at(playerIndex) = collection;
    return *this;
}

AssignCollection& AssignCollection::setFirstMatch(bool firstMatch) noexcept {
    firstMatch_ = firstMatch;
    return *this;
}

AssignCollection& AssignCollection::setFirstPlayerIndex(SizeType playerIndex) noexcept {
    firstPlayerIndex_ = playerIndex;
    return *this;
}

Array<CardCollection> AssignCollection::handsAfter(State const& state) const {
    Array<CardCollection> hands{};
    for (SizeType seat = 0; seat < PlayerCount; ++seat) {
        hands[seat] = collections_[seat].value_or(state.getCollection(seat));
    }
    return hands;
}

// Accepts only a redistribution of the cards in play, with no hand empty or too large.
bool AssignCollection::canProcess(State const* state) const {
    if (state == nullptr || state->isOver()) {
        return false;
    }
    CardCollection before;
    CardCollection after;
    SizeType count = 0;
    for (SizeType seat = 0; seat < PlayerCount; ++seat) {
        before.insert(state->getCollection(seat));
    }
    for (auto const& hand : handsAfter(*state)) {
        if (hand.isEmpty() || hand.getSize() > MaxCardsPerPlayer) {
            return false;
        }
        after.insert(hand);
        count += hand.getSize();
    }
    // If seat 0 trades a card for one that seat 1 keeps, the hands still add up to 52, but their
    // union has 51 cards, so the assignment is refused.
    return count == after.getSize() && after == before;
}

State AssignCollection::process(State const* state, core::StateEventList& events) const {
    ENGINE_ASSERT(canProcess(state));
    auto next = *state;
    auto const hands = handsAfter(*state);
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (collections_[seat]) {
            next.setCollection(seat, hands[seat]);
        }
    }
    // The three of spades may have changed hands before the first lead.
    if (next.isNew()) {
        next.placeFirstLead();
    }
    // Runs on the hands after the change. The first seat set on the command decides where the
    // search begins, not the state's next player.
    next.checkInstantWin(firstMatch_, firstPlayerIndex_, &events);
    return next;
}

} // namespace engine::thirteen::command
