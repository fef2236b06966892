/*
 * Queues state events and hands them, one at a time and in order, to listeners sorted by priority.
 * Listeners may come and go while an event is being dispatched: additions wait in a second list
 * and removals leave an empty entry, and both are settled once the walk is over. Dispatching from
 * inside a listener is not allowed. Listeners are held as plain pointers, so they must be removed
 * before they are destroyed.
 */
#include "gui/core/EventDispatcher.hpp"

#include "engine/utility/Assert.hpp"

#include <algorithm>

namespace engine::core {

namespace {

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) noexcept : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;

private:
    bool& flag_;
};

} // namespace

void EventDispatcher::addListener(detail::StateListenerBase* listener, int priority) {
    ENGINE_ASSERT(listener != nullptr);
    ENGINE_ASSERT(not isRegistered(listener));
    isDirty_ = true;
    // A listener added during a dispatch joins after it: the walk's list stays as it is.
    (isDispatching_ ? added_ : listeners_).emplace_back(priority, listener);
}

// A listener still waiting in added_ can be erased even during a dispatch, since the walk does not
// read that list. Removing an unknown listener does nothing.
void EventDispatcher::removeListener(detail::StateListenerBase* listener) {
    auto const matches = [listener](auto const& item) { return item.second == listener; };
    if (auto const pending = std::find_if(added_.begin(), added_.end(), matches);
        pending != added_.end()) {
        added_.erase(pending);
        return;
    }
    auto const entry = std::find_if(listeners_.begin(), listeners_.end(), matches);
    if (entry == listeners_.end()) {
        return;
    }
    if (isDispatching_) {
        // Its owner may destroy it at once: the walk skips it, and the entry
        // goes when the dispatch ends.
        entry->second = nullptr;
    } else {
        listeners_.erase(entry);
    }
}

// Looks in both lists, so a listener added during the current dispatch already counts as
// registered.
bool EventDispatcher::isRegistered(detail::StateListenerBase const* listener) const {
    auto const matches = [listener](auto const& item) { return item.second == listener; };
    return std::any_of(listeners_.begin(), listeners_.end(), matches) ||
           std::any_of(added_.begin(), added_.end(), matches);
}

void EventDispatcher::dispatchEvent(StateEventPtr const& event) {
    ENGINE_ASSERT(not isDispatching_ && "no dispatch from inside a listener");
    if (isDirty_) {
        // Higher priorities come first, and the stable sort keeps equal ones in the order they
        // were added: 1, 5, 1 becomes 5, 1, 1.
        std::stable_sort(listeners_.begin(), listeners_.end(),
                         [](auto const& a, auto const& b) { return a.first > b.first; });
        isDirty_ = false;
    }
    {
        FlagScope const dispatching(isDispatching_);
        // By index: entries may be emptied meanwhile, never added.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // Read anew at each step, because an earlier listener may have emptied this entry.
            auto* const listener = listeners_[i].second;
            if (listener != nullptr && event->canDispatch(listener)) {
                event->dispatch(listener);
            }
        }
    }
    settleListenerChanges();
}

void EventDispatcher::settleListenerChanges() {
    // Runs after the walk, when erasing and inserting can no longer shift the entries under its
    // index.
    std::erase_if(listeners_, [](auto const& item) { return item.second == nullptr; });
    if (not added_.empty()) {
        listeners_.insert(listeners_.end(), added_.begin(), added_.end());
        added_.clear();
        isDirty_ = true;
    }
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

// Returns a reference, so an empty queue needs a lasting null pointer to refer to.
StateEventPtr const& EventDispatcher::getNextEvent() const {
    static StateEventPtr const none;
    return events_.empty() ? none : events_.front();
}

// An event is popped only after the predicate has accepted it, so it is still the head during the
// call, and a refused one stays for next time. Events pushed meanwhile go to the back and are
// reached by the same walk.
void EventDispatcher::enumerateEvents(EventPredicator const& predicate) {
    while (not events_.empty() && predicate(events_.front())) {
        events_.pop_front();
    }
}

void EventDispatcher::dispatchEvents(EventPredicator const& predicate) {
    // The outer walk still holds its head event: a nested one would pop it.
    ENGINE_ASSERT(not isDispatching_ && "no dispatch from inside a listener");
    enumerateEvents([this, &predicate](StateEventPtr const& event) {
        // An empty predicate accepts every event.
        if (predicate && not predicate(event)) {
            return false;
        }
        dispatchEvent(event);
        return true;
    });
}

// Drops events from the front only, up to the first one refused: with A, B, C queued and only B
// refused, A goes and C stays.
void EventDispatcher::clearEvents(EventPredicator const& predicate) {
    ENGINE_ASSERT(not isDispatching_);
    enumerateEvents([&predicate](StateEventPtr const& event) {
        return not predicate || predicate(event);
    });
}

} // namespace engine::core
