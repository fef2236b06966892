#pragma once

// What the controller and the app shell see of a game position, beyond the
// tree search's view: moves that report events, the events that announce a
// deal and a turn, and the string-map form.

#include "engine/core/StateEvent.hpp"
#include "engine/core/StringMap.hpp"
#include "mcts/StateProtocol.hpp"

namespace engine::core {

template <class ActionT>
class StateProtocol : public mcts::StateProtocol<ActionT> {
public:
    using mcts::StateProtocol<ActionT>::applyAction;

    std::uint32_t getPlayerCount() const override { return 4; }

    virtual void applyAction(ActionT const& action, StateEventList& events) = 0;
    virtual StateEventPtr newGameEvent() const = 0;
    virtual StateEventPtr nextTurnEvent() const = 0;
    virtual StringMap save() const = 0;
    virtual bool load(StringMap const& map) = 0;

protected:
    StateProtocol() = default;
    StateProtocol(StateProtocol const&) = default;
    StateProtocol(StateProtocol&&) = default;
    StateProtocol& operator=(StateProtocol const&) = default;
    StateProtocol& operator=(StateProtocol&&) = default;
};

} // namespace engine::core
