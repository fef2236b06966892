#pragma once

// Every change of a game is a command: it reads the current state (none at
// the root of the history) and returns a new one, appending the events that
// describe the change. Commands are not changed by running.

#include "engine/core/StateEvent.hpp"

namespace engine::core {
namespace detail {

class StateCommandProtocolBase {
public:
    virtual ~StateCommandProtocolBase() = default;

protected:
    StateCommandProtocolBase() = default;
    StateCommandProtocolBase(StateCommandProtocolBase const&) = default;
    StateCommandProtocolBase& operator=(StateCommandProtocolBase const&) = default;
};

} // namespace detail

template <class StateT>
class StateCommandProtocol : public detail::StateCommandProtocolBase {
public:
    virtual StateT process(StateT const* state, StateEventList& events) const = 0;
    virtual bool canProcess(StateT const* state) const = 0;
};

} // namespace engine::core
