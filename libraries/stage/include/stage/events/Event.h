#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"

#include <string>

namespace stage {

class Node;

// Key codes that hosts deliver. Phones' back key, and Escape on the desktop,
// arrive as Back.
enum class KeyCode : int {
    Unknown = 0,
    Back = 6,
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger, in design points (origin at the lower left).
class Touch : public Ref {
public:
    Touch(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Where the previous event of this touch was (the location at began).
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    // Location minus previous location.
    Vec2 getDelta() const { return location_ - previousLocation_; }

    void moveTo(Vec2 location);

private:
    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The listeners after the current one do not get the event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called, else null.
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    TouchPhase phase_;
    Touch* touch_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

// An event by name with optional user data (not owned).
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

private:
    std::string name_;
    void* userData_;
};

} // namespace stage
