/*
 * Keeps the registered listeners and delivers touch, keyboard and custom events to them. For each
 * event orderedListeners builds a sorted snapshot, and canReceive checks each entry again just
 * before its turn, so handlers may add or remove listeners while a dispatch is running. Touches
 * carry state between events: touches_ maps an id to its Touch, and each touch listener's claimed_
 * holds the ids it accepted at Began. Later phases go only to listeners with a claim, and
 * forgetTouch clears both sides together.
 */
#include "stage/events/EventDispatcher.h"

#include "stage/base/Log.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace stage {

// --- registration ---

void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    // Fixed priority 0 is refused because it is the value stored for listeners bound to a node,
    // which are ordered by drawing instead.
    if (!listener || (!node && priority == 0)) {
        logAt(LogLevel::Error, "EventDispatcher: a null listener, a null node or fixed priority 0");
        return;
    }
    // The node, priority and order are stored in the listener itself, so a second registration
    // would overwrite those of the first.
    if (listener->registered_) {
        logAt(LogLevel::Error, "EventDispatcher: the listener is registered already");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    // The growing number breaks ties in sorting, so equal listeners run in the order they were
    // added.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logAt(LogLevel::Error, "EventDispatcher: a null node");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    registerListener(listener, nullptr, priority);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // A positive priority places the callback after the listeners bound to nodes. The returned
    // pointer can be passed to removeEventListener.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    const auto position = std::find(listeners_.begin(), listeners_.end(), listener);
    if (position == listeners_.end()) {
        return;
    }
    // The list may hold the last reference, so this one keeps the listener alive while its fields
    // are reset after the erase.
    RefPtr<EventListener> hold = *position;
    listeners_.erase(position);
    hold->registered_ = false;
    hold->node_ = nullptr;
}

void EventDispatcher::removeEventListenersForNode(const Node* node) {
    if (!node) {
        return;
    }
    // Holding the removed listeners until the function ends means none is destroyed while erase_if
    // is still rearranging the list.
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& listener) {
        if (listener->node_ != node) {
            return false;
        }
        removed.push_back(listener);
        return true;
    });
    for (const auto& listener : removed) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
}

// Ends the touches claimed by this node's listeners and tells them so. The touches themselves stay
// known, so listeners of other nodes keep receiving them.
void EventDispatcher::cancelTouchesForNode(const Node* node) {
    if (!node) {
        return;
    }
    // Handlers may change listeners_, so the affected ones are collected before any handler is
    // called.
    std::vector<RefPtr<EventListener>> claimers;
    for (const auto& listener : listeners_) {
        if (listener->type_ == Event::Type::Touch && listener->node_ == node &&
            !static_cast<EventListenerTouchOneByOne*>(listener.get())->claimed_.empty()) {
            claimers.push_back(listener);
        }
    }
    for (const auto& listener : claimers) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        // The ids are copied and the claims cleared before the first handler, so a nested call for
        // the same node finds nothing left and no id is cancelled twice.
        const std::vector<int> ids(touchListener->claimed_.begin(), touchListener->claimed_.end());
        touchListener->claimed_.clear();
        for (const int id : ids) {
            const auto found = touches_.find(id);
            // Checked for each id, because the handler for the previous one may have ended this
            // touch, cleared the callback or removed the listener.
            if (found == touches_.end() || !touchListener->onTouchCancelled ||
                !touchListener->registered_) {
                continue;
            }
            // Keeps the touch alive if the handler causes it to be erased from touches_.
            RefPtr<Touch> touch = found->second;
            EventTouch event(TouchPhase::Cancelled, touch.get());
            event.currentTarget_ = touchListener->node_;
            touchListener->onTouchCancelled(touch.get(), &event);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed = std::move(listeners_);
    listeners_.clear();
    for (const auto& listener : removed) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    touches_.clear();
}

// --- ordering ---

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(Event::Type type) const {
    // The copies hold references, so a listener removed by a handler stays valid until the
    // dispatch is over.
    std::vector<RefPtr<EventListener>> selected;
    bool anySceneGraph = false;
    for (const auto& listener : listeners_) {
        if (listener->type_ == type) {
            selected.push_back(listener);
            anySceneGraph = anySceneGraph || listener->node_;
        }
    }
    // Draw order of the running scene; listeners of nodes outside it get nothing.
    std::unordered_map<const Node*, size_t> drawIndex;
    // The scene walk is skipped when no listener of this type is bound to a node.
    if (anySceneGraph) {
        if (Scene* scene = Director::getInstance().getRunningScene()) {
            // The size before insertion serves as the index, so nodes drawn later get larger
            // numbers.
            scene->walkInDrawOrder([&](Node* node) { drawIndex.emplace(node, drawIndex.size()); });
        }
        // Without a running scene the index is empty and all listeners bound to nodes are dropped.
        // Afterwards each remaining node has an entry, so the lookups in the comparison below do
        // not insert.
        std::erase_if(selected, [&](const RefPtr<EventListener>& listener) {
            return listener->node_ && !drawIndex.contains(listener->node_);
        });
    }
    // Negative priorities come first, then nodes, then positive priorities. With fixed listeners
    // at -5 and 3, the order is -5, the nodes, 3.
    const auto band = [](const EventListener& listener) {
        return listener.node_ ? 1 : (listener.fixedPriority_ < 0 ? 0 : 2);
    };
    std::stable_sort(selected.begin(), selected.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         if (band(*a) != band(*b)) {
                             return band(*a) < band(*b);
                         }
                         // The comparison is reversed so that the node drawn last, which appears
                         // on top, is asked first.
                         if (a->node_ && b->node_ && a->node_ != b->node_) {
                             return drawIndex[a->node_] > drawIndex[b->node_];
                         }
                         if (a->fixedPriority_ != b->fixedPriority_) {
                             return a->fixedPriority_ < b->fixedPriority_;
                         }
                         return a->order_ < b->order_;
                     });
    return selected;
}

// Repeated before each call because an earlier handler may have removed or disabled the listener,
// or paused its node, after the snapshot was taken. Fixed listeners have no node to check.
bool EventDispatcher::canReceive(const EventListener* listener) const {
    if (!listener->registered_ || !listener->enabled_) {
        return false;
    }
    const Node* node = listener->node_;
    return !node || (node->isRunning() && !node->isPaused());
}

// --- dispatch ---

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        return;
    }
    switch (event->getType()) {
    case Event::Type::Touch:
        // The input switch holds back touch and keyboard events only; custom events are delivered
        // either way.
        if (inputEnabled_) {
            dispatchTouchEvent(*static_cast<EventTouch*>(event));
        }
        break;
    case Event::Type::Keyboard:
        if (inputEnabled_) {
            dispatchKeyboardEvent(*static_cast<EventKeyboard*>(event));
        }
        break;
    case Event::Type::Custom:
        dispatchCustom(*static_cast<EventCustom*>(event));
        break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and delivery is synchronous, so callbacks must not keep the
    // pointer they receive.
    EventCustom event(eventName, userData);
    dispatchCustom(event);
}

void EventDispatcher::dispatchCustom(EventCustom& event) {
    for (const auto& listener : orderedListeners(Event::Type::Custom)) {
        auto* custom = static_cast<EventListenerCustom*>(listener.get());
        if (custom->eventName_ != event.getEventName() || !canReceive(custom) ||
            !custom->callback_) {
            continue;
        }
        // Set again for each listener and null for those with a fixed priority; it is reset after
        // the loop, so the target is meaningful only inside a callback.
        event.currentTarget_ = custom->node_;
        custom->callback_(&event);
        if (event.isStopped()) {
            break;
        }
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    for (const auto& listener : orderedListeners(Event::Type::Keyboard)) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener.get());
        if (!canReceive(keyboard)) {
            continue;
        }
        const auto& handler = event.isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        // A listener with a handler for only one direction is passed over for the other, and the
        // event moves on to the next.
        if (!handler) {
            continue;
        }
        event.currentTarget_ = keyboard->node_;
        handler(event.getKeyCode(), &event);
        if (event.isStopped()) {
            break;
        }
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (!inputEnabled_) {
        return;
    }
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        // A new finger with a known id: the old one is over.
        forgetTouch(id);
        touch = new Touch(id, location);
        // Gives up the reference from creation, leaving the RefPtr as owner. Without this the
        // count would never reach zero.
        touch->release();
        touches_[id] = touch;
    } else {
        const auto found = touches_.find(id);
        // Phases of an unknown finger are ignored. After input was disabled and enabled again, a
        // finger still held down stays silent until its next Began.
        if (found == touches_.end()) {
            return;
        }
        touch = found->second;
        touch->moveTo(location);
    }
    EventTouch event(phase, touch.get());
    dispatchTouchEvent(event);
}

// Began is offered down the order and each listener that returns true claims the id. If the top
// listener claims and swallows, those below are not asked, hold no claim and therefore get none of
// the later phases either.
void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    Touch* touch = event.getTouch();
    const int id = touch->getId();
    const TouchPhase phase = event.getPhase();
    const auto listeners = orderedListeners(Event::Type::Touch);
    for (const auto& listener : listeners) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!canReceive(touchListener)) {
            continue;
        }
        event.currentTarget_ = touchListener->node_;
        bool swallowed = false;
        if (phase == TouchPhase::Began) {
            // A listener without onTouchBegan cannot claim, so its other touch handlers are not
            // reached.
            const bool claimed =
                touchListener->onTouchBegan && touchListener->onTouchBegan(touch, &event);
            if (claimed) {
                touchListener->claimed_.insert(id);
                swallowed = touchListener->swallow_;
            }
        } else if (touchListener->claimed_.contains(id)) {
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                // Over for this listener before its handler runs, which may
                // pause or remove its node.
                touchListener->claimed_.erase(id);
            }
            // Began was handled above, so what is left after Moved and Ended is Cancelled.
            const auto& handler = phase == TouchPhase::Moved   ? touchListener->onTouchMoved
                                  : phase == TouchPhase::Ended ? touchListener->onTouchEnded
                                                               : touchListener->onTouchCancelled;
            if (handler) {
                handler(touch, &event);
            }
            // Swallowing applies to later phases too: when several listeners hold a claim, a
            // swallowing one keeps the event from those after it, even if it has no handler for
            // this phase.
            swallowed = touchListener->swallow_;
        }
        if (event.isStopped() || swallowed) {
            break;
        }
    }
    event.currentTarget_ = nullptr;
    // Also clears claims of listeners this loop did not reach, because it stopped early or they
    // were paused, so a reused id does not find an old claim.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        forgetTouch(id);
    }
}

void EventDispatcher::forgetTouch(int id) {
    for (const auto& listener : listeners_) {
        if (listener->type_ == Event::Type::Touch) {
            static_cast<EventListenerTouchOneByOne*>(listener.get())->claimed_.erase(id);
        }
    }
    touches_.erase(id);
}

void EventDispatcher::setInputEnabled(bool enabled) {
    inputEnabled_ = enabled;
    if (!enabled) {
        // forgetTouch erases from the map, so the first entry is fetched anew each time instead of
        // iterating. The touches end here without a call to onTouchCancelled.
        while (!touches_.empty()) {
            forgetTouch(touches_.begin()->first);
        }
    }
}

} // namespace stage
