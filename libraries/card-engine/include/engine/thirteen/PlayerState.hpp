#pragma once

// One seat's part of the game state: its hand, its pass flags for the round,
// whether it once passed while it could beat the table, how it finished, the
// instant win of its dealt hand and its points in this game.

#include "engine/core/CardCollection.hpp"
#include "engine/core/StringMap.hpp"
#include "engine/thirteen/Evaluator.hpp"
#include "engine/thirteen/Fragmentor.hpp"
#include "engine/thirteen/InstantWin.hpp"
#include "engine/thirteen/PlayerRanking.hpp"

namespace engine::thirteen {

class PlayerState {
public:
    bool isPassed() const noexcept { return passed_; }
    bool isPassedBomb() const noexcept { return passedBomb_; }
    bool shouldCompensate() const noexcept { return shouldCompensate_; }
    bool isFinished() const noexcept { return ranking_ != PlayerRanking::None; }
    PlayerRanking getRanking() const noexcept { return ranking_; }
    bool isInstantWin() const noexcept { return instantWin_ != InstantWin::None; }
    InstantWin getInstantWin() const noexcept { return instantWin_; }
    PointType getPoints() const noexcept { return points_; }
    bool isOutOfCards() const noexcept { return collection_.isEmpty(); }
    core::CardCollection const& getCardCollection() const noexcept { return collection_; }
    core::CardCollection& getCardCollection() noexcept { return collection_; }

    void setCardCollection(core::CardCollection const& collection) noexcept {
        collection_ = collection;
    }

    void addPoints(PointType points) noexcept { points_ += points; }
    // Adds the ranking's points under the point mode and returns them.
    template <class Points>
    PointType addPoints(PlayerRanking ranking) {
        auto const points = Evaluator<Points>::evaluateRanking(ranking);
        addPoints(points);
        return points;
    }

    void play(core::CardCollection const& collection);
    // A first pass in the round sets the passed flag, a second the
    // passed-bomb flag; a third cannot happen.
    void pass(core::CardCollection const& winningCollection);
    // The same when the caller knows whether the hand could have beaten the
    // table: the play-outs have just listed its moves.
    void pass(bool couldBeat);
    void resetPassBomb() noexcept { passedBomb_ = isFinished(); }
    void newRound() noexcept { passed_ = passedBomb_ = isFinished(); }

    template <class Points>
    PointType finish(PlayerRanking ranking) {
        auto const points = addPoints<Points>(ranking);
        finishInCC<Points>(ranking);
        return points;
    }
    // Ranks the seat without points; count-card mode settles them separately.
    template <class Points>
    void finishInCC(PlayerRanking ranking) noexcept {
        passed_ = passedBomb_ = true;
        ranking_ = ranking;
    }

    InstantWin checkInstantWin(bool firstMatch);

    template <class Points>
    PointType evaluateBombPoints() const {
        return Fragmentor<Points>::evaluate(collection_);
    }

    void save(SizeType playerIndex, StringMap& map) const;
    bool load(SizeType playerIndex, StringMap const& map);

private:
    bool passed_ = false;
    bool passedBomb_ = false;
    bool shouldCompensate_ = false;
    PlayerRanking ranking_ = PlayerRanking::None;
    InstantWin instantWin_ = InstantWin::None;
    PointType points_ = 0;
    core::CardCollection collection_;
};

} // namespace engine::thirteen
