// Turns, rounds and bomb rounds: applying a play or a pass for the seat to
// move, choosing who moves next, and settling the chop points of a round.

#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Evaluator.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/utility/Assert.hpp"

namespace engine::thirteen {

using core::CardCollection;

// Turns the point mode held at run time into a template argument, so that the rest of the play is
// compiled for one way of counting. A mode outside the three cases changes nothing: the move is
// not even recorded.
template <bool PushEvents>
void State::play(SizeType playerIndex, Action const& action, core::StateEventList* events) {
    switch (pointMode_) {
    case PointMode::Score:
        play<points::ScorePoints, PushEvents>(playerIndex, action, events);
        break;
    case PointMode::Casino:
        play<points::CasinoPoints, PushEvents>(playerIndex, action, events);
        break;
    case PointMode::CountCard:
        play<points::CountCardPoints, PushEvents>(playerIndex, action, events);
        break;
    }
}

// Shared by play() and passInPlayOut(). It must come before nextTurn(), which starts its walk from
// the last seat recorded here.
void State::beginMove(SizeType playerIndex, Action const& action) {
    ENGINE_ASSERT(playerIndex == nextPlayerIndex_);
    lastPlayerIndex_ = playerIndex;
    lastAction_ = action;
}

// The order of the steps matters: the chop value is read from the old top, then the top and its
// seat are replaced, then the hand shrinks, and only then are the ending and the next turn worked
// out from the new state.
template <class Points, bool PushEvents>
void State::play(SizeType playerIndex, Action const& action, core::StateEventList* events) {
    beginMove(playerIndex, action);
    if (action.getType() == Action::Type::Pass) {
        pass<PushEvents>(playerIndex, events);
        return;
    }
    CardCollection const collection = action.getCollection();
    // Required cards bind only the opening lead; isSoundPlay() accepts none once a collection is
    // on top.
    requiredCollection_.clear();
    ENGINE_ASSERT(Checker::isCombination(collection));
    ENGINE_ASSERT(winningCollection_.isEmpty() ||
                  Checker::isGreaterThan(collection, winningCollection_));
    ENGINE_ASSERT(mayPlayAfterItsPass(playerIndex, collection));
    // The chop value is that of the collection being beaten.
    accumulatedPoints_ +=
        Evaluator<Points>::evaluate(getCards<MaxCardsPerPlayer>(winningCollection_));
    // The event still needs the old top after it is replaced. The seats shift in the same way:
    // when seat 3 beats seat 1, beaten becomes 1 and winning 3, while a lead leaves beaten at
    // NullPlayerIndex.
    CardCollection const beaten = winningCollection_;
    winningCollection_ = collection;
    beatenPlayerIndex_ = winningPlayerIndex_;
    winningPlayerIndex_ = playerIndex;
    auto& player = playerStates_[playerIndex];
    player.play(collection);
    StateEventPusher<PushEvents>::template push<PlayEvent>(events, *this, playerIndex, beaten,
                                                           collection, player.getCardCollection());
    // A new top gives seats that had passed twice another say: in a bomb round nextTurn() skips by
    // this flag alone.
    for (auto& seat : playerStates_) {
        seat.resetPassBomb();
    }
    if (player.isOutOfCards()) {
        // Without events the ending makes none either, whatever list is given.
        checkFinished<Points>(playerIndex, PushEvents ? events : nullptr);
    }
    if (not isOver()) {
        nextTurn<PushEvents>(events);
    }
}

// With couldBeat given, the seat records that answer as it is; without it, the seat gets the
// winning collection to pass against.
template <bool PushEvents>
void State::pass(SizeType playerIndex, core::StateEventList* events,
                 std::optional<bool> couldBeat) {
    auto& player = playerStates_[playerIndex];
    if (couldBeat) {
        player.pass(*couldBeat);
    } else {
        player.pass(winningCollection_);
    }
    StateEventPusher<PushEvents>::template push<PassEvent>(events, *this, playerIndex,
                                                           player.getCardCollection());
    nextTurn<PushEvents>(events);
}

// Lets the caller supply whether the seat could have beaten the top, and makes no events, so no
// list is needed.
void State::passInPlayOut(SizeType playerIndex, bool couldBeat) {
    beginMove(playerIndex, Action::createPassAction());
    pass<false>(playerIndex, nullptr, couldBeat);
}

// Moves the turn to the next seat that may still answer, or closes the round when the walk comes
// back to the seat on top. The bomb round is checked first because it decides which pass flag
// counts.
template <bool PushEvents>
void State::nextTurn(core::StateEventList* events) {
    SizeType seat = getLastPlayerIndex();
    checkBombRound();
    // The walk below ends at the winning seat at the latest, so there must be one; a pass with
    // nothing on top stops here.
    ENGINE_ASSERT(winningPlayerIndex_ != NullPlayerIndex);
    // A bomb round asks seats that passed once again; they are out only
    // after a second pass.
    auto const isSkipped = [this](SizeType candidate) {
        auto const& player = playerStates_[candidate];
        return bombRound_ ? player.isPassedBomb() : player.isPassed();
    };
    // If seat 0 is on top and the other three have passed, all three are skipped, the walk stops
    // at seat 0 and a new round begins.
    do {
        seat = nextSeat(seat);
    } while (seat != winningPlayerIndex_ && isSkipped(seat));
    if (seat == winningPlayerIndex_) {
        newRound<PushEvents>(events);
    } else {
        nextPlayerIndex_ = seat;
    }
}

// Settles the chop points, then clears the round. The last beaten seat pays for the whole chain:
// values of 2 and 4 gathered in one round cost it 6 and bring the winner 6. A beaten seat with no
// cards left pays nothing.
template <bool PushEvents>
void State::newRound(core::StateEventList* events) {
    // Only a bomb left on top makes the seat it beat pay; Twos on top pay nothing.
    if (beatenPlayerIndex_ != NullPlayerIndex &&
        not playerStates_[beatenPlayerIndex_].isOutOfCards() && accumulatedPoints_ > 0 &&
        Checker::isBomb(winningCollection_)) {
        auto& beaten = playerStates_[beatenPlayerIndex_];
        auto& winner = playerStates_[winningPlayerIndex_];
        beaten.addPoints(-accumulatedPoints_);
        winner.addPoints(accumulatedPoints_);
        if constexpr (PushEvents) {
            notifyPointsChangedEvent(beatenPlayerIndex_, beaten.getPoints(), -accumulatedPoints_,
                                     events);
            notifyPointsChangedEvent(winningPlayerIndex_, winner.getPoints(), accumulatedPoints_,
                                     events);
        }
    }
    for (auto& seat : playerStates_) {
        seat.newRound();
    }
    bombRound_ = false;
    winningCollection_.clear();
    // The lead is taken from the winning seat before that index is cleared.
    nextPlayerIndex_ = winningPlayerIndex_;
    beatenPlayerIndex_ = NullPlayerIndex;
    winningPlayerIndex_ = NullPlayerIndex;
    accumulatedPoints_ = 0;
    // A finished seat cannot lead, so the lead moves on. The loop needs at least one unfinished
    // seat to end.
    while (playerStates_[nextPlayerIndex_].isFinished()) {
        nextPlayerIndex_ = nextSeat(nextPlayerIndex_);
    }
}

// The template bodies live in this source file, so callers elsewhere link against these two
// instances.
template void State::play<true>(SizeType, Action const&, core::StateEventList*);
template void State::play<false>(SizeType, Action const&, core::StateEventList*);

} // namespace engine::thirteen
