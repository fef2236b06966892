// The string-map form of a state: nine entries of the state, then seven for
// each seat from seat 3 down to seat 0.

#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"

namespace engine::thirteen {

using core::CardCollection;

StringMap State::save() const {
    StringMap map;
    engine::save(map, "last_player_index", lastPlayerIndex_);
    engine::save(map, "next_player_index", nextPlayerIndex_);
    engine::save(map, "winning_player_index", winningPlayerIndex_);
    engine::save(map, "beaten_player_index", beatenPlayerIndex_);
    engine::save(map, "accumulated_points", accumulatedPoints_);
    engine::save(map, "last_collection", lastAction_.getCollection());
    engine::save(map, "winning_collection", winningCollection_);
    engine::save(map, "required_collection", requiredCollection_);
    engine::save(map, "point_mode", pointMode_);
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        playerStates_[seat].save(seat, map);
    }
    return map;
}

bool State::load(StringMap const& map) {
    if (not(engine::load(map, "last_player_index", lastPlayerIndex_) &&
            engine::load(map, "next_player_index", nextPlayerIndex_) &&
            engine::load(map, "winning_player_index", winningPlayerIndex_) &&
            engine::load(map, "beaten_player_index", beatenPlayerIndex_) &&
            engine::load(map, "accumulated_points", accumulatedPoints_))) {
        return false;
    }
    CardCollection lastCollection;
    if (not engine::load(map, "last_collection", lastCollection)) {
        return false;
    }
    lastAction_ = Action(lastCollection);
    if (not(engine::load(map, "winning_collection", winningCollection_) &&
            engine::load(map, "required_collection", requiredCollection_) &&
            engine::load(map, "point_mode", pointMode_))) {
        return false;
    }
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (not playerStates_[seat].load(seat, map)) {
            return false;
        }
    }
    // Derived again from the winning collection when it is next asked.
    bombRound_ = false;
    return isSound();
}

namespace {

bool isSeatOrNobody(SizeType index) {
    return index < PlayerCount || index == NullPlayerIndex;
}

template <class Enumeration>
bool isWithin(Enumeration value, Enumeration first, Enumeration last) {
    return value >= first && value <= last;
}

} // namespace

// Everything the rules index or assert on: a map that fails here would make
// every play a silent no-op, reach past the seats, or abort in the rules.
bool State::isSound() const {
    if (not isWithin(pointMode_, PointMode::Score, PointMode::CountCard) ||
        not isSeatOrNobody(lastPlayerIndex_) || nextPlayerIndex_ >= PlayerCount ||
        not isSeatOrNobody(winningPlayerIndex_) || not isSeatOrNobody(beatenPlayerIndex_) ||
        isNewRound() != winningCollection_.isEmpty() ||
        winningCollection_.getSize() > MaxCardsPerPlayer ||
        (not winningCollection_.isEmpty() && not Checker::isCombination(winningCollection_))) {
        return false;
    }
    CardCollection held = winningCollection_;
    SizeType count = winningCollection_.getSize();
    for (auto const& player : playerStates_) {
        auto const& hand = player.getCardCollection();
        if (hand.getSize() > MaxCardsPerPlayer ||
            not isWithin(player.getRanking(), PlayerRanking::None,
                         PlayerRanking::FrozenCompensating) ||
            not isWithin(player.getInstantWin(), InstantWin::None, InstantWin::SameColors)) {
            return false;
        }
        held.insert(hand);
        count += hand.getSize();
    }
    if (held.getSize() != count) {
        return false; // a card in two places
    }
    auto const& next = playerStates_[nextPlayerIndex_];
    return isOver() || (not next.isFinished() && not next.isOutOfCards());
}

} // namespace engine::thirteen
