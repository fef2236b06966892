#pragma once

#include "engine/core/StateEvent.hpp"

#include <memory>
#include <vector>

namespace engine::core {

// Owns a group of listeners and keeps them registered with the controller
// manager's dispatcher for as long as the list holds them.
class StateListenerList {
public:
    StateListenerList() = default;
    StateListenerList(StateListenerList const&) = delete;
    StateListenerList& operator=(StateListenerList const&) = delete;
    ~StateListenerList() { clear(); }

    detail::StateListenerBase* addListener(std::unique_ptr<detail::StateListenerBase> listener,
                                           int priority);

    // Makes a listener of type `Listener` holding a copy of the callback.
    template <class Listener>
    detail::StateListenerBase const& addListener(typename Listener::CallbackType const& callback,
                                                 int priority) {
        return *addListener(make_state_listener<Listener>(callback), priority);
    }

    // Unregisters every listener, in order of addition, then destroys them.
    void clear();

    bool empty() const noexcept { return listeners_.empty(); }

private:
    std::vector<std::unique_ptr<detail::StateListenerBase>> listeners_;
};

} // namespace engine::core
