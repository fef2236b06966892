#pragma once

#include "engine/core/StateTree.hpp"
#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/PointMode.hpp"
#include "engine/thirteen/State.hpp"
#include "gui/core/ControllerProtocol.hpp"
#include "gui/core/GenericAiPack.hpp"
#include "gui/core/StateListenerList.hpp"
#include "gui/thirteen/Ai.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

namespace engine::thirteen {

// Runs one table of Thirteen: every change goes through a state command and
// the undo history; the events of each change are queued in the controller
// manager's dispatcher, followed by the next turn unless paused. Computer seats
// ask `think`; the chosen move comes back on the main thread and is applied
// after a wait under the scheduler key "waiting".
//
// A computed move is applied only to the position and the seat it was
// computed for: every change of the current state (a command, undo, redo, a
// load, new hands) and every new `think` cancels the decision in flight,
// whether it is still searching or already waiting. A `think` for a seat that
// is not to move, or after the end, answers a stale turn event: it is
// ignored with a log line.
//
// The searches run on threads the controller keeps from its first `think` to
// its end: one for the decisions, and `ThreadCount` - 1 for the parallel
// tasks after each decision's first. A decision that is cancelled is asked to
// stop and winds down there; destroying the controller waits for that.
class ThirteenController : public core::ControllerProtocol {
public:
    static constexpr char const* WaitingKey = "waiting";
    static constexpr int GameOverPriority = std::numeric_limits<int>::max();
    static constexpr std::uint32_t ThreadCount = 4;
    static constexpr std::uint32_t MaxPlayOuts = 50000;

    explicit ThirteenController(PointMode pointMode);
    ~ThirteenController() override;

    void newGame() override;
    void demoGame(Hands const& hands) override;
    void continueGame() override;
    void loadGame(mcts::detail::StateProtocolBase const& state) override;
    virtual void loadGame(mcts::detail::StateProtocolBase const& state,
                          std::array<float, 4> const& totals);

    void resume() override;
    void pause() override;
    bool isPaused() const override { return paused_; }
    void undo() override;
    void redo() override;
    void step() override;
    bool canUndo() const override;
    bool canRedo() const override;
    bool canStep() const override;
    void refresh() override;
    void assignCollections(Hands const& hands) override;

    State const& getCurrentState() const override;
    void processCommand(core::detail::StateCommandProtocolBase const& command) override;
    void processCommand(core::StateCommandProtocol<State> const& command);
    bool canProcessCommand(core::detail::StateCommandProtocolBase const& command) const override;
    bool canProcessCommand(core::StateCommandProtocol<State> const& command) const;

    void think(SizeType playerIndex, std::chrono::milliseconds waiting,
               std::chrono::milliseconds thinking) override;

    std::array<float, 4> const& getTotalPoints() const { return totalPoints_; }
    // Whether the seat to move may play the cards now, by the rules of its
    // move list; the empty collection (a pass) always may.
    bool verify(core::CardCollection const& collection) const;

    void play(core::CardCollection const& collection);
    void pass();
    void applyAction(Action const& action);

    // A computed move waits under "waiting" to be applied.
    bool isWaiting() const { return waiting_; }
    // A search for a move is running; its move will be applied after its wait.
    bool isThinking() const { return aiPack_->isComputing(); }

    // The search budget for the smaller of the two durations: 4 tasks, each
    // running (budget in ms)^0.35 searches, at least one.
    static Parameter makeParameter(std::chrono::milliseconds budget);

private:
    void loadState(State const& state);
    bool canGo(bool (core::detail::StateTreeBase::*there)(),
               bool (core::detail::StateTreeBase::*back)()) const;
    // Runs a command on the current leaf; the decision in flight is cancelled.
    core::StateEventList runCommand(core::StateCommandProtocol<State> const& command);
    void currentStateChanged();
    void cancelDecision();
    void onMoveComputed(Action const& action, std::uint64_t position, SizeType playerIndex,
                        std::chrono::milliseconds delay);
    bool isDecisionCurrent(std::uint64_t position, SizeType playerIndex) const;
    void tryNextTurn();
    void nextTurn();
    void onGameOver();

    // The threads of the searches, made at the first `think`.
    struct SearchThreads;
    SearchThreads& searchThreads();

    bool paused_ = true;
    bool stepping_ = false;
    bool waiting_ = false;
    std::array<float, 4> totalPoints_{};
    std::unique_ptr<core::StateTree<State>> stateTree_;
    // Outlives the pack: a dropped decision may still wind down on it.
    std::unique_ptr<SearchThreads> searchThreads_;
    std::unique_ptr<core::GenericAiPack<State>> aiPack_;
    std::unique_ptr<core::StateListenerList> listenerList_;
    PointMode pointMode_;
    // Counts the changes of the current state; a decision remembers the count
    // of the position it was computed for.
    std::uint64_t position_ = 0;
};

} // namespace engine::thirteen
