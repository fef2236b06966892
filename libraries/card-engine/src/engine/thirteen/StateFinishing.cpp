// Finishing, rankings and points: the end of a game when the first seat goes
// out or a dealt hand wins at once, frozen seats, and the penalties of the
// seats left holding cards.
//
// In every point mode the seats left holding cards pay for their cards and
// the Twos and bombs they still hold, and the seat that won gains exactly
// what they pay. Score and casino modes add only the winner's ranking points
// (and the casino charge of instant losers); every point movement is
// announced by a points-changed event.

#include "engine/core/Card.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/utility/Assert.hpp"
#include "engine/utility/StaticVector.hpp"

#include <cmath>
#include <type_traits>

namespace engine::thirteen {

using core::Card;
using core::CardCollection;

namespace {

template <class Points>
constexpr bool IsCountCard = std::is_same_v<Points, points::CountCardPoints>;

} // namespace

// Ranks a seat; in count-card mode rankings carry no points.
template <class Points>
PointType State::rank(SizeType playerIndex, PlayerRanking ranking) {
    auto& player = playerStates_[playerIndex];
    if constexpr (IsCountCard<Points>) {
        player.finishInCC<Points>(ranking);
        return 0;
    } else {
        return player.finish<Points>(ranking);
    }
}

template <class Points>
void State::checkFinished(SizeType playerIndex, core::StateEventList* events) {
    auto& player = playerStates_[playerIndex];
    if (not player.isOutOfCards()) {
        return;
    }
    ENGINE_ASSERT(not isFinished(playerIndex));
    ENGINE_ASSERT(not isPassed(playerIndex) || not getPlayerState(playerIndex).isPassedBomb());
    auto ranking = getNextRanking();
    PointType frozenGain = 0;
    if (ranking == PlayerRanking::First) {
        auto const paid = checkFrozenPlayers<Points>(playerIndex, events);
        if (paid != 0) {
            player.addPoints(-paid);
            ranking = PlayerRanking::FirstWithFreeze;
            frozenGain = -paid;
        }
    }
    // Score and casino modes add the ranking points here; they are not part
    // of the change announced below.
    rank<Points>(playerIndex, ranking);
    notifyFinishedEvent(playerIndex, ranking, InstantWin::None, events);
    // Going out on the single three of spades doubles every penalty.
    bool const doubled = getLastCollection() == CardCollection(Card(0));
    PointType total = 0;
    for (SizeType i = PlayerCount; i-- > 0;) {
        if (isFinished(i)) {
            continue;
        }
        auto const next = getNextRanking();
        auto& loser = playerStates_[i];
        loser.finishInCC<Points>(next);
        auto penalty = calculatePenaltyPoints<Points>(i, events);
        if (doubled) {
            penalty *= 2;
        }
        total += penalty;
        loser.addPoints(penalty);
        notifyPointsChangedEvent(i, loser.getPoints(), penalty, events);
        notifyFinishedEvent(i, next, InstantWin::None, events);
        ENGINE_ASSERT(not getPlayerState(i).isOutOfCards());
    }
    player.addPoints(std::abs(total));
    // What the other seats paid it in this step.
    notifyPointsChangedEvent(playerIndex, player.getPoints(), std::abs(total) + frozenGain,
                             events);
    notifyGameOverEvent(events);
}

template <class Points>
PointType State::checkFrozenPlayers(SizeType playerIndex, core::StateEventList* events) {
    StaticVector<unsigned, PlayerCount> frozen;
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (not isFinished(seat) && getCollection(seat).getSize() == MaxCardsPerPlayer) {
            rank<Points>(seat, PlayerRanking::Frozen);
            frozen.push_back(seat);
        }
    }
    // With several frozen seats, the first one round from the seat that went
    // out that passed while it could beat the table pays for all of them.
    SizeType compensating = NullPlayerIndex;
    if (frozen.size() > 1) {
        SizeType seat = playerIndex;
        for (SizeType step = 0; step < PlayerCount && compensating == NullPlayerIndex; ++step) {
            seat = nextSeat(seat);
            if (isFinished(seat) && getPlayerState(seat).shouldCompensate()) {
                compensating = seat;
            }
        }
    }
    PointType result = 0;
    if (compensating == NullPlayerIndex) {
        for (auto const seat : frozen) {
            auto const penalty = calculatePenaltyPoints<Points>(seat, events);
            result += penalty;
            playerStates_[seat].addPoints(penalty);
            notifyPointsChangedEvent(seat, getPoints(seat), penalty, events);
        }
    } else {
        for (auto const seat : frozen) {
            result += calculatePenaltyPoints<Points>(seat, events);
        }
        auto& payer = playerStates_[compensating];
        payer.addPoints(result);
        notifyPointsChangedEvent(compensating, payer.getPoints(), result, events);
        payer.finish<Points>(PlayerRanking::FrozenCompensating);
    }
    for (auto const seat : frozen) {
        notifyFinishedEvent(seat, getRanking(seat), InstantWin::None, events);
    }
    return result;
}

template <class Points>
PointType State::calculatePenaltyPoints(SizeType playerIndex, core::StateEventList* events) {
    auto const& player = playerStates_[playerIndex];
    auto const cards = player.getCardCollection().getSize();
    auto const frozen = freeze<Points>(playerIndex, events);
    bool const full = cards == MaxCardsPerPlayer;
    bool anyInstantWin = false;
    for (auto const& seat : playerStates_) {
        anyInstantWin = anyInstantWin || seat.isInstantWin();
    }
    PointType penalty = -static_cast<PointType>(cards) * PointTable<Points>::CardLeft -
                        (frozen + player.evaluateBombPoints<Points>());
    if (full && not anyInstantWin) {
        penalty *= 2;
    }
    return penalty;
}

// A seat's freeze amount is nothing in every mode: a separate amount that
// nobody received would make points vanish, and one subtracted from the
// penalty made losing seats gain. It is still announced, with change 0, so
// that every mode reports an ending in the same order.
template <class Points>
PointType State::freeze(SizeType playerIndex, core::StateEventList* events) {
    constexpr PointType amount = 0;
    auto& player = playerStates_[playerIndex];
    player.addPoints(amount);
    notifyPointsChangedEvent(playerIndex, player.getPoints(), amount, events);
    return amount;
}

void State::checkInstantWin(bool firstMatch, SizeType playerIndex, core::StateEventList* events) {
    switch (pointMode_) {
    case PointMode::Casino:
        checkInstantWin<points::CasinoPoints>(firstMatch, playerIndex, events);
        break;
    case PointMode::Score:
        checkInstantWin<points::ScorePoints>(firstMatch, playerIndex, events);
        break;
    case PointMode::CountCard:
        checkInstantWin<points::CountCardPoints>(firstMatch, playerIndex, events);
        break;
    }
}

template <class Points>
void State::checkInstantWin(bool firstMatch, SizeType playerIndex, core::StateEventList* events) {
    for (auto& player : playerStates_) {
        player.checkInstantWin(firstMatch);
    }
    SizeType winner = NullPlayerIndex;
    for (SizeType step = 0; step < PlayerCount && winner == NullPlayerIndex; ++step) {
        auto const seat = (playerIndex + step) & 3;
        if (playerStates_[seat].isInstantWin()) {
            winner = seat;
        }
    }
    if (winner == NullPlayerIndex) {
        return;
    }
    auto const kind = playerStates_[winner].getInstantWin();
    PointType total = 0;
    PointType bombSum = 0;
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        auto& player = playerStates_[seat];
        if (seat == winner) {
            total += rank<Points>(seat, PlayerRanking::InstantWinner);
            notifyFinishedEvent(seat, PlayerRanking::InstantWinner, kind, events);
        } else if constexpr (IsCountCard<Points>) {
            player.finishInCC<Points>(PlayerRanking::InstantLoser);
            auto const penalty = calculatePenaltyPoints<Points>(seat, events);
            player.addPoints(penalty);
            notifyPointsChangedEvent(seat, player.getPoints(), penalty, events);
            total += std::abs(penalty);
            notifyFinishedEvent(seat, PlayerRanking::InstantLoser, kind, events);
        } else {
            auto const charge = player.finish<Points>(PlayerRanking::InstantLoser);
            notifyFinishedEvent(seat, PlayerRanking::InstantLoser, kind, events);
            if (charge != 0) {
                notifyPointsChangedEvent(seat, player.getPoints(), charge, events);
            }
            if (kind == InstantWin::SixSequentialPairs) {
                auto const bombPoints = player.evaluateBombPoints<Points>();
                player.addPoints(-bombPoints);
                notifyPointsChangedEvent(seat, player.getPoints(), -bombPoints, events);
                bombSum += bombPoints;
                total += bombPoints;
            }
        }
    }
    auto& winning = playerStates_[winner];
    winning.addPoints(IsCountCard<Points> ? total : bombSum);
    notifyPointsChangedEvent(winner, winning.getPoints(), total, events);
    notifyGameOverEvent(events);
}

template void State::checkFinished<points::ScorePoints>(SizeType, core::StateEventList*);
template void State::checkFinished<points::CasinoPoints>(SizeType, core::StateEventList*);
template void State::checkFinished<points::CountCardPoints>(SizeType, core::StateEventList*);

} // namespace engine::thirteen
