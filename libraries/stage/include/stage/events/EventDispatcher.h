#pragma once

#include "stage/base/Ref.h"
#include "stage/events/Event.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stage {

class EventListener;
class EventListenerCustom;
class Node;

// Hands events to listeners. Order: fixed priorities below 0 (ascending),
// then scene-graph listeners by draw order, topmost first, then fixed
// priorities above 0 (ascending); ties in registration order. Listeners of
// nodes that are not running or are paused, and disabled listeners, get
// nothing. A listener stops the rest with Event::stopPropagation.
//
// Adding or removing listeners while an event is being dispatched is safe: a
// removed listener gets nothing more, an added one gets the next event.
// Main thread only.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    // Removing a listener that is not registered does nothing.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(const Node* node);
    // The touches the node's listeners have claimed end for them now, with
    // their cancel handler; later phases of those fingers do not reach them.
    // A node that is paused (or leaves the scene) mid-press gets this, so a
    // pressed widget is never left waiting for an end it cannot receive.
    void cancelTouchesForNode(const Node* node);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // A touch at `location` in design points.
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);

    // While disabled, touches and keys are dropped (touches in progress are
    // forgotten); custom events still go out.
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return inputEnabled_; }

private:
    void registerListener(EventListener* listener, Node* node, int priority);
    std::vector<RefPtr<EventListener>> orderedListeners(Event::Type type) const;
    bool canReceive(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void dispatchCustom(EventCustom& event);
    void forgetTouch(int id);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    uint64_t nextOrder_ = 0;
    bool inputEnabled_ = true;
};

} // namespace stage
