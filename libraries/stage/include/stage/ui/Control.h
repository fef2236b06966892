#pragma once

#include "stage/events/Event.h"
#include "stage/scene/Node.h"
#include "stage/ui/ControlEvent.h"

#include <vector>

namespace stage {
class EventListenerTouchOneByOne;
}

namespace stage::ui {

// The base of controls that report what touches do to them as control events
// to any number of handlers. A control takes a touch that begins on it (it
// and its ancestors visible, it enabled) and keeps it from the listeners after
// it: touch down, then touch up inside or outside (or a cancel). It is
// highlighted while the touch is on it. Its anchor point starts in the middle.
class Control : public Node {
public:
    enum class State { Normal, Highlighted, Disabled, Selected };

    Control();
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Disabled before selected before highlighted before normal.
    State getState() const;

    // The handler hears every event of the mask, after the handlers added before it.
    void addHandler(ControlEventMask events, ControlHandler handler);
    void removeAllHandlers() { handlers_.clear(); }
    // Calls the handlers of the event, in order.
    void sendEvent(ControlEvent event);

    // Whether a world point is on the control's content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // The state changed: show it.
    virtual void stateChanged() {}

private:
    struct Handler {
        ControlEventMask events;
        ControlHandler handler;
    };

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<Handler> handlers_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

} // namespace stage::ui
