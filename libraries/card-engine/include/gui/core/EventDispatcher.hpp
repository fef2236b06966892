#pragma once

#include "engine/core/StateEvent.hpp"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace engine::core {

// Tests the event at the head of the queue; may be empty.
using EventPredicator = std::function<bool(StateEventPtr const&)>;

// Hands state events to the registered listeners, highest priority first and
// in registration order among equal priorities, and keeps the queue of
// pending events. It never owns a listener: a registered listener must stay
// alive until it is removed, which `StateListenerList` guarantees.
//
// Inside a listener, events may be pushed and listeners added or removed: an
// added one hears the events after this one, a removed one is not called
// again, even later in the same walk. Dispatching again or clearing the
// queue from inside a listener is an assertion.
class EventDispatcher {
public:
    void addListener(detail::StateListenerBase* listener, int priority);
    void removeListener(detail::StateListenerBase* listener);
    bool isRegistered(detail::StateListenerBase const* listener) const;

    // Hands one event to every listener of its id; the event stays with the caller.
    void dispatchEvent(StateEventPtr const& event);

    // Queueing is allowed during a dispatch: the event joins the end of the queue.
    void pushEvent(StateEventPtr event);
    void pushEvents(StateEventList events);

    // The head of the queue, or an empty pointer when the queue is empty.
    StateEventPtr const& getNextEvent() const;

    // Dispatches and removes events from the head while the predicate accepts
    // them (all of them when it is empty), including events pushed meanwhile.
    void dispatchEvents(EventPredicator const& predicate);

    // Offers the head to `predicate` and removes it while the answer is true.
    void enumerateEvents(EventPredicator const& predicate);

    // Removes, without dispatching, events from the head while the predicate
    // accepts them (all of them when it is empty).
    void clearEvents(EventPredicator const& predicate);

private:
    // Drops the entries removed and appends the listeners added during a dispatch.
    void settleListenerChanges();

    bool isDispatching_ = false;
    bool isDirty_ = false;
    // Entries removed during a dispatch hold a null listener until it ends.
    std::vector<std::pair<int, detail::StateListenerBase*>> listeners_;
    std::vector<std::pair<int, detail::StateListenerBase*>> added_;
    std::deque<StateEventPtr> events_;
};

} // namespace engine::core
