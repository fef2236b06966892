/*
 * Registers listeners with the shared dispatcher and owns them: the dispatcher is handed raw
 * pointers, so each target must stay alive here until clear() has removed it.
 */
#include "gui/core/StateListenerList.hpp"

#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"

namespace engine::core {

namespace {

EventDispatcher& dispatcher() { return *ControllerManager::getInstance().getEventDispatcher(); }

} // namespace

detail::StateListenerBase*
StateListenerList::addListener(std::unique_ptr<detail::StateListenerBase> listener, int priority) {
    dispatcher().addListener(listener.get(), priority);
    listeners_.push_back(std::move(listener));
    return listeners_.back().get();
}

void StateListenerList::clear() {
    for (auto const& listener : listeners_) {
        // All registrations go before the first listener is destroyed below.
        dispatcher().removeListener(listener.get());
    }
    while (not listeners_.empty()) {
        listeners_.pop_back();
    }
}

} // namespace engine::core
