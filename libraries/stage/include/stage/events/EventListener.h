#pragma once

#include "stage/base/Ref.h"
#include "stage/events/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace stage {

class Node;

// A listener registered with the event dispatcher, either for a node (scene
// graph priority: by draw order, topmost first) or with a fixed priority. It
// does not retain its node; the dispatcher retains the listener while it is
// registered.
class EventListener : public Ref {
public:
    Event::Type getType() const { return type_; }
    // A disabled listener gets nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, else null.
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Event::Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Event::Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

// One touch at a time: a listener whose began handler returns true claims
// the touch and then gets its moves and its end (or cancel). A swallowing
// listener keeps a touch it claims from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::unordered_set<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Listens for custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    EventListenerCustom() : EventListener(Event::Type::Custom) {}
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return eventName_; }

private:
    friend class EventDispatcher;
    std::string eventName_;
    std::function<void(EventCustom*)> callback_;
};

} // namespace stage
