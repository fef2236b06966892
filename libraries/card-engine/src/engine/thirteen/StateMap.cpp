// The string-map form of a state: nine entries of the state, then seven for
// each seat from seat 3 down to seat 0.

#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"

#include <algorithm>
#include <cmath>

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

// Far beyond what one game's penalties and chops can add up to, and far
// below where a float stops counting whole points.
constexpr PointType PointBound = 100000;

bool isSeatOrNobody(SizeType index) {
    return index < PlayerCount || index == NullPlayerIndex;
}

template <class Enumeration>
bool isWithin(Enumeration value, Enumeration first, Enumeration last) {
    return value >= first && value <= last;
}

bool isBoundedPoints(PointType points) {
    return std::isfinite(points) && std::fabs(points) <= PointBound;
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
        (not winningCollection_.isEmpty() && not Checker::isCombination(winningCollection_)) ||
        not isBoundedPoints(accumulatedPoints_) || accumulatedPoints_ < 0) {
        return false;
    }
    CardCollection held = winningCollection_;
    SizeType count = winningCollection_.getSize();
    for (auto const& player : playerStates_) {
        auto const& hand = player.getCardCollection();
        if (hand.getSize() > MaxCardsPerPlayer ||
            not isWithin(player.getRanking(), PlayerRanking::None,
                         PlayerRanking::FrozenCompensating) ||
            not isWithin(player.getInstantWin(), InstantWin::None, InstantWin::SameColors) ||
            not isBoundedPoints(player.getPoints())) {
            return false;
        }
        held.insert(hand);
        count += hand.getSize();
    }
    if (held.getSize() != count) {
        return false; // a card in two places
    }
    return isOver() ? isSoundEnding() : isSoundPlay();
}

// A game ends with every seat ranked at once: either one dealt hand won at
// once, or one seat went out and the others were charged. The next deal
// needs the first place of either.
bool State::isSoundEnding() const {
    SizeType frozen = 0;
    bool anyInstantWin = false;
    for (auto const& player : playerStates_) {
        auto const size = player.getCardCollection().getSize();
        anyInstantWin = anyInstantWin || player.isInstantWin();
        switch (player.getRanking()) {
        case PlayerRanking::InstantWinner:
            if (not player.isInstantWin()) {
                return false;
            }
            break;
        case PlayerRanking::InstantLoser:
            break;
        case PlayerRanking::First:
        case PlayerRanking::FirstWithFreeze:
            if (size != 0) {
                return false;
            }
            break;
        case PlayerRanking::Last:
            // A seat left with all its cards is frozen instead.
            if (size == 0 || size == MaxCardsPerPlayer) {
                return false;
            }
            break;
        case PlayerRanking::Frozen:
        case PlayerRanking::FrozenCompensating:
            if (size != MaxCardsPerPlayer) {
                return false;
            }
            ++frozen;
            break;
        default:
            return false;
        }
    }
    if (countOf(PlayerRanking::InstantWinner) != 0) {
        return countOf(PlayerRanking::InstantWinner) == 1 &&
               countOf(PlayerRanking::InstantLoser) == PlayerCount - 1;
    }
    SizeType const withFreeze = countOf(PlayerRanking::FirstWithFreeze);
    return countOf(PlayerRanking::First) + withFreeze == 1 && not anyInstantWin &&
           countOf(PlayerRanking::InstantLoser) == 0 && (withFreeze == 1) == (frozen != 0) &&
           countOf(PlayerRanking::FrozenCompensating) <= (frozen > 1 ? 1u : 0u);
}

// While the game goes on nobody is ranked and every seat holds cards; the
// seat to move can be asked, with the pass flags and required cards that its
// place in the round allows.
bool State::isSoundPlay() const {
    for (auto const& player : playerStates_) {
        if (player.isFinished() || player.isOutOfCards() || player.isInstantWin() ||
            (player.isPassedBomb() && not player.isPassed())) {
            return false;
        }
    }
    auto const& next = playerStates_[nextPlayerIndex_];
    if (isNewRound()) {
        bool const anyPassed =
            std::any_of(playerStates_.begin(), playerStates_.end(),
                        [](PlayerState const& player) { return player.isPassed(); });
        bool const leadHoldsRequired =
            requiredCollection_.isEmpty() ||
            (isNew() && requiredCollection_.getSize() == 1 &&
             next.getCardCollection().contain(requiredCollection_));
        return not anyPassed && accumulatedPoints_ == 0 &&
               beatenPlayerIndex_ == NullPlayerIndex && leadHoldsRequired;
    }
    if (not requiredCollection_.isEmpty() || nextPlayerIndex_ == winningPlayerIndex_ ||
        playerStates_[winningPlayerIndex_].isPassedBomb()) {
        return false;
    }
    // Only a bomb round asks a seat that passed once, and none that passed twice.
    bool const anyPassedBomb =
        std::any_of(playerStates_.begin(), playerStates_.end(),
                    [](PlayerState const& player) { return player.isPassedBomb(); });
    if ((anyPassedBomb || next.isPassed()) && not isBombRound()) {
        return false;
    }
    return not next.isPassedBomb();
}

SizeType State::countOf(PlayerRanking ranking) const noexcept {
    return static_cast<SizeType>(
        std::count_if(playerStates_.begin(), playerStates_.end(),
                      [ranking](PlayerState const& player) { return player.getRanking() == ranking; }));
}

} // namespace engine::thirteen
