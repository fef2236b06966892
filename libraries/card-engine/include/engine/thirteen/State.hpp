#pragma once

// One complete position of a game of Thirteen for four seats. A plain value
// without heap memory: the history keeps one per step, every command works on
// a copy, and the tree search copies it freely on its threads.

#include "engine/core/CardCollection.hpp"
#include "engine/core/StateProtocol.hpp"
#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/PlayerState.hpp"
#include "engine/thirteen/PointMode.hpp"
#include "engine/thirteen/Seats.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "engine/utility/FunctionRef.hpp"

#include <optional>
#include <vector>

namespace engine::thirteen {

struct find_all_tag;
struct find_optimized_tag;
class StateBuilder;

class State final : public core::StateProtocol<Action> {
public:
    using FindCallback = FunctionRef<void(Action const&)>;
    // What `findMoves` takes: a callback made in the call (see Generator.hpp).
    using FindArgument = FunctionArgument<void(Action const&)>;

    State() noexcept = default;
    State(State const&) = default;
    State(State&&) = default;
    State& operator=(State const&) = default;
    State& operator=(State&&) = default;

    // Seats.
    PlayerState const& getPlayerState(SizeType playerIndex) const;
    core::CardCollection const& getCollection(SizeType playerIndex) const;
    core::CardCollection& getCollection(SizeType playerIndex) noexcept;
    void setCollection(SizeType playerIndex, core::CardCollection const& collection);
    bool isFinished(SizeType playerIndex) const;
    bool isPassed(SizeType playerIndex) const;
    PlayerRanking getRanking(SizeType playerIndex) const;
    InstantWin getInstantWin(SizeType playerIndex) const;
    PointType getPoints(SizeType playerIndex) const;

    // The game.
    bool isNew() const noexcept { return lastPlayerIndex_ == NullPlayerIndex; }
    SizeType countFinishedPlayers() const noexcept;
    // Every seat ranked; asked after every move of a play-out.
    bool isOver() const noexcept {
        for (auto const& player : playerStates_) {
            if (not player.isFinished()) {
                return false;
            }
        }
        return true;
    }
    bool isNewRound() const noexcept { return winningPlayerIndex_ == NullPlayerIndex; }
    // Once the table holds Twos or a bomb the round stays a bomb round.
    void checkBombRound() const;
    bool isBombRound() const;
    core::CardCollection const& getWinningCollection() const noexcept { return winningCollection_; }
    core::CardCollection const& getRequiredCollection() const noexcept {
        return requiredCollection_;
    }
    core::CardCollection const& getLastCollection() const noexcept {
        return lastAction_.getCollection();
    }
    PointMode getPointMode() const noexcept { return pointMode_; }
    // The first instant win over the seats 3, 2, 1, 0; none when no seat has one.
    InstantWin getInstantWin() const noexcept;
    PlayerRanking getNextRanking() const;
    // For the next deal of a finished game: who leads (no seat after an
    // instant win: the holder of the three of spades) and what the lead must hold.
    SizeType getFirstPlayerIndex() const;
    core::CardCollection getNextRequiredCollection() const;

    // Search interface.
    bool isTerminal() const override { return isOver(); }
    SizeType getLastPlayerIndex() const override { return lastPlayerIndex_; }
    SizeType getNextPlayerIndex() const override { return nextPlayerIndex_; }
    PointType getReward(SizeType playerIndex) const override { return getPoints(playerIndex); }
    void applyRandomAction() override { playRandomMove(); }
    Action const& getLastAction() const override { return lastAction_; }
    void applyAction(Action const& action) override;
    std::vector<Action> getActions() const override;

    // Controller interface.
    void applyAction(Action const& action, core::StateEventList& events) override;
    core::StateEventPtr newGameEvent() const override;
    core::StateEventPtr nextTurnEvent() const override;
    StringMap save() const override;
    // False at the first absent or malformed entry, and for a map that
    // describes no position the rules reach or go on from (an unknown point
    // mode, a seat index out of range, a card held twice, a seat ranked while
    // the game goes on, an ending without its first place, pass flags or
    // required cards that do not fit the round, points beyond a bound). A
    // failed load is not rolled back: callers discard the state.
    bool load(StringMap const& map) override;

    // Moves. The tag is `find_optimized_tag` (what the search expands) or
    // `find_all_tag` (every combination, what the screen offers).
    template <class Tag>
    void findMoves(SizeType playerIndex, FindArgument callback, Tag tag) const;
    // Empty unless it is the seat's turn in a game that is not over.
    std::vector<Action> getLegalMoves(SizeType playerIndex) const;
    // The seat must still play and hold cards; it need not be its turn.
    std::vector<Action> getPossibleMoves(SizeType playerIndex) const;
    // Whether the seat may play the collection now, by the rules its move
    // list follows: a combination that beats the table and holds the
    // required cards; after a pass in this round, only in a bomb round and
    // only a double sequence that chops back in. Neither the turn nor the
    // seat's hand is checked.
    bool canPlay(SizeType playerIndex, core::CardCollection const& collection) const;

    // Dispatches on the point mode to the rules; an unknown mode does nothing.
    template <bool PushEvents>
    void play(SizeType playerIndex, Action const& action, core::StateEventList* events);
    // Finds each seat's instant win and, when one exists, ends the game for
    // the first winner from `playerIndex` on.
    void checkInstantWin(bool firstMatch, SizeType playerIndex, core::StateEventList* events);
    // One step of a random play-out, without events.
    void playRandomMove() { playRandomMove(getNextPlayerIndex()); }
    void playRandomMove(SizeType playerIndex);

    void notifyPointsChangedEvent(SizeType playerIndex, PointType points, PointType change,
                                  core::StateEventList* events) const;
    void notifyFinishedEvent(SizeType playerIndex, PlayerRanking ranking, InstantWin instantWin,
                             core::StateEventList* events) const;
    void notifyGameOverEvent(core::StateEventList* events) const;

    // On a new deal whose lead must hold required cards, hands the lead to
    // their holder. When no hand holds them (hands given by hand), the lowest
    // card in play is required instead, so that somebody can lead.
    void placeFirstLead();

private:
    friend class StateBuilder;

    // `findMoves` for any callable: the play-outs' own is then called directly.
    template <class Tag, class Callback>
    void forEachMove(SizeType playerIndex, Callback& callback, Tag tag) const;

    template <class Points, bool PushEvents>
    void play(SizeType playerIndex, Action const& action, core::StateEventList* events);
    // What a seat that passed in this round may still play (see `canPlay`);
    // any combination for a seat that did not pass.
    bool mayPlayAfterItsPass(SizeType playerIndex, core::CardCollection const& collection) const;
    void beginMove(SizeType playerIndex, Action const& action);
    // `couldBeat`, when known, saves listing the seat's moves once more.
    template <bool PushEvents>
    void pass(SizeType playerIndex, core::StateEventList* events,
              std::optional<bool> couldBeat = std::nullopt);
    void passInPlayOut(SizeType playerIndex, bool couldBeat);
    template <bool PushEvents>
    void nextTurn(core::StateEventList* events);
    template <bool PushEvents>
    void newRound(core::StateEventList* events);

    template <class Points>
    void checkFinished(SizeType playerIndex, core::StateEventList* events);
    template <class Points>
    PointType checkFrozenPlayers(SizeType playerIndex, core::StateEventList* events);
    template <class Points>
    PointType calculatePenaltyPoints(SizeType playerIndex, core::StateEventList* events);
    template <class Points>
    PointType freeze(SizeType playerIndex, core::StateEventList* events);
    template <class Points>
    void checkInstantWin(bool firstMatch, SizeType playerIndex, core::StateEventList* events);
    template <class Points>
    PointType rank(SizeType playerIndex, PlayerRanking ranking);

    // Whether a loaded map describes a position the rules can go on from.
    bool isSound() const;
    bool isSoundEnding() const;
    bool isSoundPlay() const;
    SizeType countOf(PlayerRanking ranking) const noexcept;

    mutable bool bombRound_ = false;
    SizeType lastPlayerIndex_ = NullPlayerIndex;
    SizeType nextPlayerIndex_ = 0;
    SizeType winningPlayerIndex_ = NullPlayerIndex;
    SizeType beatenPlayerIndex_ = NullPlayerIndex;
    PointType accumulatedPoints_ = 0;
    Action lastAction_ = Action::createPassAction();
    core::CardCollection winningCollection_;
    core::CardCollection requiredCollection_;
    Array<PlayerState> playerStates_{};
    // Every state in use gets its mode from the builder or from a load; a
    // bare state counts cards, the only mode the menus reach.
    PointMode pointMode_ = PointMode::CountCard;
};

} // namespace engine::thirteen
