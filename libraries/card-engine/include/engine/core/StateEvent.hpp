#pragma once

// Typed state events. A listener is made for one event id with a callback of
// exactly that event's argument list; an event accepts only listeners of its
// own listener type and calls them with the copies it took when it was made,
// so later changes of the state never show through.

#include "engine/utility/Assert.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::core {
namespace detail {

class StateListenerBase {
public:
    virtual ~StateListenerBase() = default;
    virtual unsigned getId() const = 0;
};

class StateEventBase {
public:
    virtual ~StateEventBase() = default;
    virtual void dispatch(StateListenerBase const* listener) const = 0;
    virtual bool canDispatch(StateListenerBase const* listener) const = 0;
    virtual unsigned getId() const = 0;
};

} // namespace detail

template <unsigned Id, class... Args>
class StateListener : public detail::StateListenerBase {
public:
    using CallbackType = std::function<void(Args...)>;
    // What an event of this id keeps: each argument without const and reference.
    using StoredArguments = std::tuple<std::remove_cvref_t<Args>...>;
    static constexpr unsigned EventId = Id;

    explicit StateListener(CallbackType const& callback) : callback_(callback) {}

    unsigned getId() const override { return Id; }
    virtual void onEvent(Args... args) const { callback_(std::forward<Args>(args)...); }

private:
    CallbackType callback_;
};

template <class StateListenerT>
class StateEvent : public detail::StateEventBase {
public:
    using ListenerType = StateListenerT;

    template <class... Values>
    explicit StateEvent(Values&&... values) : arguments_(std::forward<Values>(values)...) {}

    bool canDispatch(detail::StateListenerBase const* listener) const override {
        return dynamic_cast<StateListenerT const*>(listener) != nullptr;
    }
    void dispatch(detail::StateListenerBase const* listener) const override {
        ENGINE_ASSERT(canDispatch(listener));
        dispatch(static_cast<StateListenerT const*>(listener));
    }
    unsigned getId() const override { return StateListenerT::EventId; }

private:
    void dispatch(StateListenerT const* listener) const {
        dispatchWith(listener, std::make_index_sequence<std::tuple_size_v<decltype(arguments_)>>());
    }
    template <std::size_t... Index>
    void dispatchWith(StateListenerT const* listener, std::index_sequence<Index...>) const {
        listener->onEvent(std::get<Index>(arguments_)...);
    }

    typename StateListenerT::StoredArguments arguments_;
};

using StateEventPtr = std::unique_ptr<detail::StateEventBase>;
using StateEventList = std::vector<StateEventPtr>;

template <class StateListenerT>
std::unique_ptr<StateListenerT>
make_state_listener(typename StateListenerT::CallbackType const& callback) {
    return std::make_unique<StateListenerT>(callback);
}

template <class StateEventT, class... Values>
StateEventPtr make_state_event(Values&&... values) {
    return std::make_unique<StateEventT>(std::forward<Values>(values)...);
}

} // namespace engine::core
