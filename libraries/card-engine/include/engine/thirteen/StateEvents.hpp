#pragma once

// The nine state events of Thirteen with their exact argument lists, and the
// pusher through which the rules add them: the play-outs of the tree search
// use the `false` pusher, which makes nothing.

#include "engine/core/CardCollection.hpp"
#include "engine/core/StateEvent.hpp"
#include "engine/thirteen/InstantWin.hpp"
#include "engine/thirteen/PlayerRanking.hpp"
#include "engine/thirteen/Seats.hpp"
#include "engine/utility/Assert.hpp"

#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::thirteen {

class State;

enum StateEventId : unsigned {
    NewGameEventId = 0,
    RoundOpeningEventId = 1,
    NextTurnEventId = 2,
    PlayEventId = 3,
    PassEventId = 4,
    FinishedEventId = 5,
    PointsChangedEventId = 6,
    GameOverEventId = 7,
    RefreshEventId = 8,
};

// The seat to move first; the four hands in seat order.
using NewGameListener =
    core::StateListener<NewGameEventId, unsigned int, Array<core::CardCollection> const&>;
// The seat to lead (first turn of a deal or of a round); its hand.
using RoundOpeningListener =
    core::StateListener<RoundOpeningEventId, unsigned int, core::CardCollection const&>;
// The seat to move; whether it passed in this round; its hand; the collection to beat.
using NextTurnListener =
    core::StateListener<NextTurnEventId, unsigned int, bool, core::CardCollection const&,
                        core::CardCollection const&>;
// The seat; the collection it beat (empty on a lead); what it played; its hand after.
using PlayListener = core::StateListener<PlayEventId, unsigned int, core::CardCollection const&,
                                         core::CardCollection const&, core::CardCollection const&>;
// The seat; its hand.
using PassListener = core::StateListener<PassEventId, unsigned int, core::CardCollection const&>;
// The seat; the ranking it received; the instant-win kind (the winner's after
// an instant win, else none); its hand.
using FinishedListener = core::StateListener<FinishedEventId, unsigned int, PlayerRanking,
                                             InstantWin, core::CardCollection const&>;
// The seat; its points after the change; the change; the state at that moment.
using PointsChangedListener =
    core::StateListener<PointsChangedEventId, unsigned int, float, float, State const&>;
using GameOverListener = core::StateListener<GameOverEventId>;
// The whole state after a load or a refresh.
using RefreshListener = core::StateListener<RefreshEventId, State const&>;

using NewGameEvent = core::StateEvent<NewGameListener>;
using RoundOpeningEvent = core::StateEvent<RoundOpeningListener>;
using NextTurnEvent = core::StateEvent<NextTurnListener>;
using PlayEvent = core::StateEvent<PlayListener>;
using PassEvent = core::StateEvent<PassListener>;
using FinishedEvent = core::StateEvent<FinishedListener>;
using PointsChangedEvent = core::StateEvent<PointsChangedListener>;
using GameOverEvent = core::StateEvent<GameOverListener>;
using RefreshEvent = core::StateEvent<RefreshListener>;

template <bool PushEvents>
class StateEventPusher;

template <>
class StateEventPusher<true> {
public:
    // The state goes on as the last argument only to events that carry it.
    template <class StateEventT, class... Args>
    static void push(core::StateEventList* events, State const& state, Args&&... args) {
        ENGINE_ASSERT(events != nullptr);
        if constexpr (carriesState<StateEventT>()) {
            push<StateEventT>(*events, std::forward<Args>(args)..., state);
        } else {
            push<StateEventT>(*events, std::forward<Args>(args)...);
        }
    }

private:
    template <class StateEventT, class... Args>
    static void push(core::StateEventList& events, Args&&... args) {
        events.push_back(core::make_state_event<StateEventT>(std::forward<Args>(args)...));
    }

    template <class StateEventT>
    static constexpr bool carriesState() {
        using Stored = typename StateEventT::ListenerType::StoredArguments;
        if constexpr (std::tuple_size_v<Stored> == 0) {
            return false;
        } else {
            return std::is_same_v<std::tuple_element_t<std::tuple_size_v<Stored> - 1, Stored>,
                                  State>;
        }
    }
};

template <>
class StateEventPusher<false> {
public:
    template <class StateEventT, class... Args>
    static void push(core::StateEventList*, State const&, Args&&...) noexcept {}
};

} // namespace engine::thirteen
