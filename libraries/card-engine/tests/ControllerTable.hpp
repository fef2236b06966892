#pragma once

// A table without a screen for the controller tests: installs a Thirteen
// controller in the controller manager, journals every event the views would
// receive, and drives frames the way the control panel does (dispatch the
// queue, then tick the scheduler).

#include "TestCards.hpp"
#include "engine/thirteen/StateBuilder.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"
#include "gui/core/StateListenerList.hpp"
#include "gui/thirteen/ThirteenController.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace test {

using engine::thirteen::Array;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::ThirteenController;

// One journal entry: the event id and, for turns, plays and passes, the seat.
struct Heard {
    unsigned id;
    engine::SizeType seat;
    engine::core::CardCollection cards; // what a play put on the table

    bool operator==(Heard const&) const = default;
};

// Four hands dealt from a seeded shuffle, the first seed from `seed` on whose
// deal holds no instant win, so that the game can be played.
inline Array<engine::core::CardCollection> playableHands(unsigned seed) {
    for (;; ++seed) {
        std::vector<unsigned> deck(52);
        for (unsigned card = 0; card < 52; ++card) {
            deck[card] = card;
        }
        std::mt19937 engine(seed);
        std::shuffle(deck.begin(), deck.end(), engine);
        Array<engine::core::CardCollection> hands{};
        for (unsigned position = 0; position < 52; ++position) {
            hands[position / 13].insert(engine::core::Card(deck[position]));
        }
        State state =
            engine::thirteen::StateBuilder(PointMode::CountCard).setCardCollections(hands).build();
        state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
        if (not state.isOver()) {
            return hands;
        }
    }
}

class ControllerTable {
public:
    explicit ControllerTable(PointMode mode = PointMode::CountCard) {
        manager().setController(std::make_unique<ThirteenController>(mode));
        listen();
    }
    ~ControllerTable() {
        listeners_.clear();
        manager().resetController();
        dispatcher().clearEvents({});
    }

    static engine::core::ControllerManager& manager() {
        return engine::core::ControllerManager::getInstance();
    }
    static engine::core::EventDispatcher& dispatcher() { return *manager().getEventDispatcher(); }
    static engine::core::Scheduler& scheduler() { return *manager().getScheduler(); }

    ThirteenController& controller() const {
        return static_cast<ThirteenController&>(*manager().getController());
    }
    State const& state() const { return controller().getCurrentState(); }

    // Dispatches everything queued.
    void dispatch() { dispatcher().dispatchEvents({}); }
    void tick(std::chrono::milliseconds elapsed = std::chrono::milliseconds(16)) {
        scheduler().process(elapsed);
    }
    void frame(std::chrono::milliseconds elapsed = std::chrono::milliseconds(16)) {
        dispatch();
        tick(elapsed);
    }

    // What the listeners heard since the last call.
    std::vector<Heard> heard() { return std::exchange(heard_, {}); }
    std::vector<unsigned> heardIds() {
        std::vector<unsigned> ids;
        for (Heard const& entry : heard()) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    // Called for every turn event, with the seat to move.
    std::function<void(engine::SizeType)> onTurn;

private:
    void record(unsigned id, engine::SizeType seat = engine::NullPlayerIndex,
                engine::core::CardCollection cards = {}) {
        heard_.push_back({id, seat, cards});
    }

    void listen() {
        using namespace engine::thirteen;
        using engine::core::CardCollection;
        listeners_.addListener<NewGameListener>(
            [this](unsigned seat, Array<CardCollection> const&) { record(0, seat); }, 0);
        listeners_.addListener<RoundOpeningListener>(
            [this](unsigned seat, CardCollection const&) { turn(1, seat); }, 0);
        listeners_.addListener<NextTurnListener>([this](unsigned seat, bool, CardCollection const&,
                                                        CardCollection const&) { turn(2, seat); },
                                                 0);
        listeners_.addListener<PlayListener>(
            [this](unsigned seat, CardCollection const&, CardCollection const& played,
                   CardCollection const&) { record(3, seat, played); },
            0);
        listeners_.addListener<PassListener>(
            [this](unsigned seat, CardCollection const&) { record(4, seat); }, 0);
        listeners_.addListener<FinishedListener>([this](unsigned seat, PlayerRanking, InstantWin,
                                                        CardCollection const&) { record(5, seat); },
                                                 0);
        listeners_.addListener<PointsChangedListener>(
            [this](unsigned seat, float, float, State const&) { record(6, seat); }, 0);
        listeners_.addListener<GameOverListener>([this] { record(7); }, 0);
        listeners_.addListener<RefreshListener>([this](State const&) { record(8); }, 0);
    }

    void turn(unsigned id, engine::SizeType seat) {
        record(id, seat);
        if (onTurn) {
            onTurn(seat);
        }
    }

    std::vector<Heard> heard_;
    engine::core::StateListenerList listeners_;
};

} // namespace test
