#include "gui/core/EventDispatcher.hpp"

#include "engine/utility/Assert.hpp"

#include <algorithm>

namespace engine::core {

void EventDispatcher::addListener(detail::StateListenerBase* listener, int priority) {
    if (isDispatching_) {
        ENGINE_ASSERT(false);
    }
    ENGINE_ASSERT(listener != nullptr);
    ENGINE_ASSERT(not isRegistered(listener));
    isDirty_ = true;
    listeners_.emplace_back(priority, listener);
}

void EventDispatcher::removeListener(detail::StateListenerBase* listener) {
    if (isDispatching_) {
        ENGINE_ASSERT(false);
    }
    isDirty_ = true;
    auto const entry = std::find_if(listeners_.begin(), listeners_.end(),
                                    [listener](auto const& item) { return item.second == listener; });
    if (entry != listeners_.end()) {
        listeners_.erase(entry);
    }
}

bool EventDispatcher::isRegistered(detail::StateListenerBase const* listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [listener](auto const& item) { return item.second == listener; });
}

void EventDispatcher::dispatchEvent(StateEventPtr const& event) {
    if (isDirty_) {
        std::stable_sort(listeners_.begin(), listeners_.end(),
                         [](auto const& a, auto const& b) { return a.first > b.first; });
        isDirty_ = false;
    }
    isDispatching_ = true;
    for (auto const& [priority, listener] : listeners_) {
        if (event->canDispatch(listener)) {
            event->dispatch(listener);
        }
    }
    isDispatching_ = false;
}

void EventDispatcher::pushEvent(StateEventPtr event) {
    if (not event) {
        ENGINE_ASSERT(false);
    }
    events_.push_back(std::move(event));
}

void EventDispatcher::pushEvents(StateEventList events) {
    for (auto& event : events) {
        pushEvent(std::move(event));
    }
}

StateEventPtr const& EventDispatcher::getNextEvent() const {
    static StateEventPtr const none;
    return events_.empty() ? none : events_.front();
}

void EventDispatcher::enumerateEvents(EventPredicator const& predicate) {
    while (not events_.empty() && predicate(events_.front())) {
        events_.pop_front();
    }
}

void EventDispatcher::dispatchEvents(EventPredicator const& predicate) {
    enumerateEvents([this, &predicate](StateEventPtr const& event) {
        if (predicate && not predicate(event)) {
            return false;
        }
        dispatchEvent(event);
        return true;
    });
}

void EventDispatcher::clearEvents(EventPredicator const& predicate) {
    ENGINE_ASSERT(not isDispatching_);
    enumerateEvents([&predicate](StateEventPtr const& event) {
        return not predicate || predicate(event);
    });
}

} // namespace engine::core
