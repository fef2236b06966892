/*
 * Plays whole games between computer seats by pumping the controller's event queue in a loop of
 * short frames. run installs a controller, registers the listeners and deals; playOneGame then
 * repeats frame until the game-over listener sets gameOver_. A turn event leads to onTurn, which
 * starts a search or applies a move, and the resulting play or pass event comes back to onMove.
 * The listeners gather moves and decision times in game_, and run adds rankings and points before
 * reporting it.
 */
#include "SelfPlay.hpp"

#include "Players.hpp"
#include "engine/core/Description.hpp"
#include "engine/thirteen/StateCommands.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"

#include <algorithm>
#include <numeric>
#include <thread>

namespace selfplay {

using namespace std::chrono_literals;
using engine::core::CardCollection;
using engine::core::ControllerManager;
using engine::thirteen::PlayerRanking;
using engine::thirteen::State;

namespace {

// The kinds of events the table holds back to pace the game.
bool isHeld(unsigned id) {
    return id == engine::thirteen::RoundOpeningEventId || id == engine::thirteen::NextTurnEventId ||
           id == engine::thirteen::FinishedEventId;
}

engine::core::EventDispatcher& dispatcher() {
    return *ControllerManager::getInstance().getEventDispatcher();
}

} // namespace

// The deals and the random seats draw from separate generators, so the number of random moves in
// one game does not change the hands of the next. The offset of one keeps the two sequences from
// being the same.
SelfPlay::SelfPlay(Options const& options, std::ostream& out)
    : options_(options), out_(out), deals_(options.seed), random_(options.seed + 1) {}

// The listeners capture this, so they must be gone before the object is.
SelfPlay::~SelfPlay() {
    unregisterEvents();
}

// The cast is unchecked: it holds only while the manager has the ThirteenController that run
// installed.
engine::thirteen::ThirteenController& SelfPlay::controller() const {
    return static_cast<engine::thirteen::ThirteenController&>(
        *getControllerManager().getController());
}

// Called once per game, so the hands of a game follow from the seed and its number. Position 27,
// for example, goes to seat 27 / 13 = 2.
SelfPlay::Hands SelfPlay::nextHands() {
    std::array<unsigned, 52> deck;
    std::iota(deck.begin(), deck.end(), 0u);
    std::shuffle(deck.begin(), deck.end(), deals_);
    Hands hands{};
    for (unsigned position = 0; position < deck.size(); ++position) {
        hands[position / 13].insert(engine::core::Card(deck[position]));
    }
    return hands;
}

Report SelfPlay::run() {
    auto& manager = getControllerManager();
    manager.setController(std::make_unique<engine::thirteen::ThirteenController>(
        engine::thirteen::PointMode::CountCard));
    // Kept only to recognise this controller at the end, in case another one has been installed by
    // then.
    auto const* installed = manager.getController().get();
    // The listeners are in place before the first deal, so that its events find them.
    registerEvents();
    Report report(options_.seats);
    controller().demoGame(nextHands());
    for (unsigned number = 1; number <= options_.games; ++number) {
        if (number > 1) {
            // The engine's continue rules, with hands from the seed so that
            // a seed repeats the deals.
            State const finished = controller().getCurrentState();
            controller().processCommand(
                engine::thirteen::command::ContinueGame(finished).setCardCollections(nextHands()));
        }
        playOneGame();
        State const& state = controller().getCurrentState();
        // Rankings and points are read after the game, since playOneGame starts by clearing game_;
        // moves and decisions were filled in by the listeners meanwhile.
        for (unsigned seat = 0; seat < 4; ++seat) {
            game_.rankings[seat] = state.getRanking(seat);
            game_.points[seat] = state.getPoints(seat);
        }
        report.add(game_);
        report.printGame(out_, number, game_);
    }
    unregisterEvents();
    // Only our own table's controller and queue go.
    if (manager.resetController(installed)) {
        dispatcher().clearEvents({});
    }
    return report;
}

void SelfPlay::playOneGame() {
    game_ = GameRecord();
    gameOver_ = false;
    // Otherwise a countdown left half run would shorten the first wait of the next game.
    countdowns_.clear();
    // Undoes the pause that onGameOver made at the end of the previous game.
    controller().resume();
    auto const frameTime = options_.watch ? 16ms : 1ms;
    auto last = Clock::now();
    std::chrono::microseconds carried{0};
    while (not gameOver_) {
        std::this_thread::sleep_for(frameTime);
        auto const now = Clock::now();
        // The frame works in whole milliseconds, so the rest is carried over. Frames of 1300
        // microseconds pass on 1, 1, 1 and then 2 ms, leaving 200 microseconds; cutting each one
        // off alone would lose time steadily.
        carried += std::chrono::duration_cast<std::chrono::microseconds>(now - last);
        last = now;
        auto const elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(carried);
        carried -= elapsed;
        frame(elapsed);
    }
    // Whatever the game-over event left queued goes out too.
    dispatcher().dispatchEvents({});
}

void SelfPlay::frame(std::chrono::milliseconds elapsed) {
    if (options_.watch) {
        dispatchPaced(elapsed);
    } else {
        dispatcher().dispatchEvents({});
    }
    getControllerManager().getScheduler()->process(elapsed);
}

// Turns, round openings and finishes wait: the turns by the waiting time,
// round openings by half of it and finishes by a millisecond.
void SelfPlay::dispatchPaced(std::chrono::milliseconds elapsed) {
    // The event at the head of the queue decides what this frame may send: free events go at once,
    // a held one waits for the countdown of its kind.
    auto const& head = dispatcher().getNextEvent();
    if (not head) {
        return;
    }
    unsigned const id = head->getId();
    if (not isHeld(id)) {
        dispatcher().dispatchEvents(
            [](engine::core::StateEventPtr const& event) { return not isHeld(event->getId()); });
        return;
    }
    // Zero stands for a countdown not yet started, which is also what the map creates for a new
    // id. The first frame that sees the event only sets the time; subtracting begins with the next
    // frame.
    auto& countdown = countdowns_[id];
    if (countdown == 0ms) {
        countdown = id == engine::thirteen::RoundOpeningEventId ? options_.waiting / 2
                    : id == engine::thirteen::FinishedEventId   ? 1ms
                                                                : options_.waiting;
        // With a waiting time of 0, or 1 halved to 0, the countdown would keep looking unstarted
        // and the event would never be sent.
        countdown = std::max(countdown, 1ms);
        return;
    }
    countdown -= elapsed;
    if (countdown <= 0ms) {
        // Back to the unstarted value, so the next event of this kind waits its full time. At 400
        // ms and 16 ms a frame, that takes 25 frames after the one that set it.
        countdown = 0ms;
        dispatcher().dispatchEvents(
            [](engine::core::StateEventPtr const& event) { return isHeld(event->getId()); });
    }
}

void SelfPlay::registerEvents() {
    using namespace engine::thirteen;
    // A second set of listeners would answer each turn twice.
    if (registered_) {
        return;
    }
    // After every view of the table, as the control panel listens.
    int const priority = -1;
    listenerList_->addListener<NewGameListener>(
        [this](unsigned seat, Hands const& hands) { onDeal(seat, hands); }, priority);
    listenerList_->addListener<RoundOpeningListener>(
        [this](unsigned seat, CardCollection const&) { onTurn(seat); }, priority);
    listenerList_->addListener<NextTurnListener>(
        [this](unsigned seat, bool, CardCollection const&, CardCollection const&) { onTurn(seat); },
        priority);
    listenerList_->addListener<PlayListener>(
        [this](unsigned seat, CardCollection const&, CardCollection const& played,
               CardCollection const&) { onMove(seat, played); },
        priority);
    // A pass is passed on as an empty collection, which onMove prints as "passes".
    listenerList_->addListener<PassListener>(
        [this](unsigned seat, CardCollection const&) { onMove(seat, CardCollection()); }, priority);
    listenerList_->addListener<FinishedListener>(
        [this](unsigned seat, PlayerRanking ranking, InstantWin, CardCollection const&) {
            onFinished(seat, ranking);
        },
        priority);
    listenerList_->addListener<GameOverListener>([this] { onGameOver(); }, priority);
    registered_ = true;
}

void SelfPlay::unregisterEvents() {
    listenerList_->clear();
    registered_ = false;
}

void SelfPlay::onDeal(unsigned seat, Hands const& hands) {
    if (not options_.watch) {
        return;
    }
    out_ << "new deal; seat " << seat << " leads\n";
    for (unsigned player = 0; player < hands.size(); ++player) {
        out_ << "  seat " << player << " (" << nameOf(options_.seats[player]) << ") holds "
             << engine::getDescription(hands[player]) << '\n';
    }
}

// Serves round openings and later turns alike. Random and greedy seats answer within this call,
// while the search seat's move is picked up by onMove when its event is dispatched. The move
// pickers ask the state whose turn it is, so the state must still be at this seat's turn.
void SelfPlay::onTurn(unsigned seat) {
    State const& state = controller().getCurrentState();
    switch (options_.seats[seat]) {
    case SeatKind::Search:
        // Taken before think is called, so the whole of the call counts towards the decision time.
        thinkingSince_ = Clock::now();
        controller().think(seat, options_.budget, options_.budget);
        return;
    case SeatKind::Random:
        controller().applyAction(randomMove(state, random_));
        return;
    case SeatKind::Greedy:
        controller().applyAction(greedyMove(state));
        return;
    }
}

void SelfPlay::onMove(unsigned seat, CardCollection const& played) {
    ++game_.moves;
    if (options_.seats[seat] == SeatKind::Search && thinkingSince_) {
        game_.decisions.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *thinkingSince_));
        // Cleared so that one start time is never used for two moves.
        thinkingSince_.reset();
    }
    if (options_.watch) {
        out_ << "  seat " << seat << " (" << nameOf(options_.seats[seat]) << ") "
             << (played.isEmpty() ? std::string("passes")
                                  : "plays " + engine::getDescription(played))
             << '\n';
    }
}

void SelfPlay::onFinished(unsigned seat, PlayerRanking ranking) {
    // Other finishing places are left out of the watched output.
    if (options_.watch && isFirstPlace(ranking)) {
        out_ << "  seat " << seat << " (" << nameOf(options_.seats[seat]) << ") wins\n";
    }
}

void SelfPlay::onGameOver() {
    // This runs inside a dispatch, so it only pauses and raises the flag; the loop in playOneGame
    // stops once the current frame is complete.
    controller().pause();
    gameOver_ = true;
}

} // namespace selfplay
