/*
 * Runs a game of Thirteen: a command changes the state tree, its events go to the shared
 * dispatcher, and a turn event then asks for the next move unless the game is paused. For a
 * computed move, think() starts a search, onMoveComputed() schedules the result and applyAction()
 * plays it as one more command. Every command, undo and redo passes through currentStateChanged(),
 * which raises position_ and cancels the decision under way, so a late result can be recognised
 * and dropped.
 */
#include "gui/thirteen/ThirteenController.hpp"

#include "engine/thirteen/StateBuilder.hpp"
#include "engine/thirteen/StateCommands.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "engine/utility/Assert.hpp"
#include "engine/utility/WorkerPool.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine::thirteen {

namespace {

core::EventDispatcher& dispatcher() {
    return *core::ControllerManager::getInstance().getEventDispatcher();
}

core::Scheduler& scheduler() {
    return *core::ControllerManager::getInstance().getScheduler();
}

// Diagnostic lines of the search go to the standard output, whole lines at a
// time although the search's threads share the sink.
void writeLine(std::string const& text) {
    static std::mutex mutex;
    std::lock_guard const lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

ThirteenController::ThirteenController(PointMode pointMode)
    : stateTree_(core::StateTree<State>::create()),
      aiPack_(std::make_unique<core::GenericAiPack<State>>()),
      listenerList_(std::make_unique<core::StateListenerList>()), pointMode_(pointMode) {
    // The callback holds a bare this, which is why the listener belongs to a list that the
    // controller owns.
    listenerList_->addListener<GameOverListener>([this] { onGameOver(); }, GameOverPriority);
}

// The decisions' thread goes first, while the tasks its decision waits for
// still run.
struct ThirteenController::SearchThreads {
    // Members are destroyed in reverse order, so this pool, declared first, outlives the one
    // below.
    WorkerPool tasks{ThreadCount - 1};
    WorkerPool decisions{1};
};

ThirteenController::~ThirteenController() {
    // A scheduled move would call back into this object, so it is withdrawn while all members
    // still exist.
    cancelDecision();
}

ThirteenController::SearchThreads& ThirteenController::searchThreads() {
    // The threads start with the first decision; a controller that never thinks has none.
    if (not searchThreads_) {
        searchThreads_ = std::make_unique<SearchThreads>();
    }
    return *searchThreads_;
}

void ThirteenController::onGameOver() {
    // Totals add up across games in this mode alone; in the others they stay as newGame() or
    // loadGame() set them.
    if (pointMode_ != PointMode::Score) {
        return;
    }
    State const& state = getCurrentState();
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        totalPoints_[seat] += state.getPoints(seat);
    }
}

void ThirteenController::newGame() {
    totalPoints_.fill(0);
    processCommand(command::NewGame(StateBuilder(pointMode_)));
}

void ThirteenController::demoGame(Hands const& hands) {
    totalPoints_.fill(0);
    StateBuilder builder(pointMode_);
    processCommand(command::NewGame(builder.setCardCollections(hands)));
}

void ThirteenController::continueGame() {
    // Unlike newGame(), this keeps the totals.
    processCommand(command::ContinueGame(getCurrentState()));
}

void ThirteenController::loadGame(mcts::detail::StateProtocolBase const& state) {
    totalPoints_.fill(0);
    // The reference names totalPoints_ itself, so the assignment in the overload copies the array
    // onto itself.
    loadGame(state, totalPoints_);
}

void ThirteenController::loadGame(mcts::detail::StateProtocolBase const& state,
                                  std::array<float, 4> const& totals) {
    auto const* thirteenState = dynamic_cast<State const*>(&state);
    ENGINE_ASSERT(thirteenState != nullptr);
    totalPoints_ = totals;
    // Events still queued belong to the game being left, so they go before the load queues its
    // own.
    dispatcher().clearEvents({});
    loadState(*thirteenState);
}

void ThirteenController::loadState(State const& state) {
    processCommand(command::LoadGame(state));
}

void ThirteenController::resume() {
    paused_ = false;
    tryNextTurn();
}

void ThirteenController::pause() {
    paused_ = true;
}

void ThirteenController::undo() {
    if (stateTree_->undo()) {
        currentStateChanged();
        // The queued events describe the position just left. No turn event takes their place, so
        // undoing doesn't by itself make the next seat move.
        dispatcher().clearEvents({});
        stepping_ = false;
    }
}

void ThirteenController::redo() {
    if (stateTree_->redo()) {
        currentStateChanged();
        dispatcher().clearEvents({});
        stepping_ = false;
    }
}

void ThirteenController::step() {
    stepping_ = true;
    // Calls nextTurn() directly, not tryNextTurn(), so that one turn can be taken while paused.
    nextTurn();
}

// Moves along the history and back, so the leaf in view is the same
// afterwards: the probe counts as no change. The stateless root is no place
// to go to.
bool ThirteenController::canGo(bool (core::detail::StateTreeBase::*there)(),
                               bool (core::detail::StateTreeBase::*back)()) const {
    if (not((*stateTree_).*there)()) {
        return false;
    }
    // Has to be read here, between the two moves, while the tree stands on the entry being probed.
    bool const hasState = stateTree_->hasState();
    ((*stateTree_).*back)();
    return hasState;
}

bool ThirteenController::canUndo() const {
    return canGo(&core::detail::StateTreeBase::undo, &core::detail::StateTreeBase::redo);
}

bool ThirteenController::canRedo() const {
    return canGo(&core::detail::StateTreeBase::redo, &core::detail::StateTreeBase::undo);
}

bool ThirteenController::canStep() const {
    // stepping_ holds from step() until the move is computed or the history moves, which keeps a
    // second step from being asked for meanwhile. The state is looked at last because
    // getCurrentState() asserts that there is one.
    return not stepping_ && stateTree_->hasState() && not getCurrentState().isOver();
}

// Queued like every other event, so that the views rebuild in the frame's
// dispatch, where their handlers may rebind their listeners.
void ThirteenController::refresh() {
    dispatcher().clearEvents({});
    dispatcher().pushEvent(core::make_state_event<RefreshEvent>(getCurrentState()));
}

void ThirteenController::assignCollections(Hands const& hands) {
    command::AssignCollection assignment;
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        assignment.setCollection(seat, hands[seat]);
    }
    // The returned events are dropped and no turn is asked for, in contrast to processCommand().
    runCommand(assignment);
}

State const& ThirteenController::getCurrentState() const {
    State const* state = stateTree_->getCurrentState();
    ENGINE_ASSERT(state != nullptr);
    return *state;
}

void ThirteenController::processCommand(core::detail::StateCommandProtocolBase const& command) {
    auto const* thirteenCommand = dynamic_cast<core::StateCommandProtocol<State> const*>(&command);
    // A command for another kind of state is a caller's error here, while canProcessCommand()
    // simply answers false to it.
    ENGINE_ASSERT(thirteenCommand != nullptr);
    processCommand(*thirteenCommand);
}

void ThirteenController::processCommand(core::StateCommandProtocol<State> const& command) {
    // The command's events are queued ahead of the turn event.
    dispatcher().pushEvents(runCommand(command));
    tryNextTurn();
}

bool ThirteenController::canProcessCommand(
    core::detail::StateCommandProtocolBase const& command) const {
    auto const* thirteenCommand = dynamic_cast<core::StateCommandProtocol<State> const*>(&command);
    return thirteenCommand != nullptr && canProcessCommand(*thirteenCommand);
}

bool ThirteenController::canProcessCommand(core::StateCommandProtocol<State> const& command) const {
    return stateTree_->canProcessCommand(command);
}

core::StateEventList
ThirteenController::runCommand(core::StateCommandProtocol<State> const& command) {
    auto events = stateTree_->processCommand(command);
    currentStateChanged();
    return events;
}

void ThirteenController::currentStateChanged() {
    // The counter never goes back: undo followed by redo shows the same state under a number two
    // higher, and a decision begun before them is stale.
    ++position_;
    cancelDecision();
}

void ThirteenController::cancelDecision() {
    aiPack_->stop();
    // waiting_ is true while a computed move sits in the scheduler under WaitingKey.
    if (waiting_) {
        scheduler().unschedule(WaitingKey);
        waiting_ = false;
    }
}

bool ThirteenController::verify(core::CardCollection const& collection) const {
    // An empty collection stands for a pass and is accepted without asking the state.
    if (collection.isEmpty()) {
        return true;
    }
    State const& state = getCurrentState();
    return state.canPlay(state.getNextPlayerIndex(), collection);
}

void ThirteenController::play(core::CardCollection const& collection) {
    processCommand(command::Play(collection));
}

void ThirteenController::pass() {
    processCommand(command::Pass());
}

void ThirteenController::applyAction(Action const& action) {
    // With the flag down, the cancelDecision() that this move sets off leaves the scheduler alone.
    waiting_ = false;
    switch (action.getType()) {
    case Action::Type::Pass:
        pass();
        break;
    case Action::Type::Play:
        play(action.getCollection());
        break;
    default:
        ENGINE_ASSERT(false);
    }
}

// The number of simulation cases grows slowly with the budget: 1000 ms gives 1000^0.35, about
// 11.2, cut to 11. A negative budget counts as 0.
Parameter ThirteenController::makeParameter(std::chrono::milliseconds budget) {
    budget = std::max(budget, std::chrono::milliseconds(0));
    Parameter parameter;
    parameter.maxTimeOut = budget;
    parameter.threadCount = ThreadCount;
    // A budget under 1 ms would give no search at all, and nothing to vote on.
    parameter.simulationCases = std::max<std::uint32_t>(
        1, static_cast<std::uint32_t>(std::pow(static_cast<double>(budget.count()), 0.35)));
    parameter.maxPlayOuts = MaxPlayOuts;
    parameter.log = writeLine;
    return parameter;
}

void ThirteenController::think(SizeType playerIndex, std::chrono::milliseconds waiting,
                               std::chrono::milliseconds thinking) {
    State const state = getCurrentState();
    // A turn event queued twice (pause and resume while a seat thinks) may
    // arrive after the move it asked for has landed.
    if (state.isOver()) {
        writeLine("think: the game is over; the turn event for seat " +
                  std::to_string(playerIndex) + " is stale and ignored");
        return;
    }
    if (state.getNextPlayerIndex() != playerIndex) {
        writeLine("think: seat " + std::to_string(playerIndex) +
                  " is not to move; its turn event is stale and ignored");
        return;
    }
    // The search gets the shorter of the two times and the delay below gets what is left of
    // thinking. With waiting 300 ms and thinking 1000 ms it searches for 300 and holds the move
    // for 700; with waiting 2000 ms it searches for 1000 and holds it for 0.
    auto const budget = std::max(std::min(waiting, thinking), std::chrono::milliseconds(0));
    Parameter parameter = makeParameter(budget);
    parameter.workers = &searchThreads().tasks;
    auto ai = std::make_unique<core::GenericAi<State>>(createAi(parameter));
    ai->setWorkers(&searchThreads().decisions);
    ai->computeMove(state);
    // The new AI is not in the pack yet, so this stops the earlier decision and its scheduled
    // move, not the new one.
    cancelDecision();
    auto const delay = std::max(thinking - budget, std::chrono::milliseconds(0));
    aiPack_->compute(
        std::move(ai),
        [this, position = position_, playerIndex, delay](Action const& action) {
            onMoveComputed(action, position, playerIndex, delay);
        },
        std::chrono::milliseconds(0));
}

void ThirteenController::onMoveComputed(Action const& action, std::uint64_t position,
                                        SizeType playerIndex, std::chrono::milliseconds delay) {
    // The position may have changed between the start of the search and its result.
    if (not isDecisionCurrent(position, playerIndex)) {
        return;
    }
    scheduler().scheduleOnce(
        WaitingKey,
        [this, action, position, playerIndex](std::chrono::milliseconds) {
            waiting_ = false;
            // Asked a second time because the delay gives the position another chance to change.
            if (isDecisionCurrent(position, playerIndex)) {
                applyAction(action);
            }
        },
        delay);
    stepping_ = false;
    waiting_ = true;
}

bool ThirteenController::isDecisionCurrent(std::uint64_t position, SizeType playerIndex) const {
    // The order matters: hasState() must hold before getCurrentState() is called, as that asserts
    // a state.
    return position == position_ && stateTree_->hasState() &&
           getCurrentState().getNextPlayerIndex() == playerIndex && not getCurrentState().isOver();
}

void ThirteenController::tryNextTurn() {
    if (not paused_) {
        nextTurn();
    }
}

void ThirteenController::nextTurn() {
    State const& state = getCurrentState();
    if (not state.isOver()) {
        // A finished game queues no turn event, which is what ends the chain of turns.
        dispatcher().pushEvent(state.nextTurnEvent());
    }
}

} // namespace engine::thirteen
