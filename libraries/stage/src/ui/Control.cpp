/*
 * Base for touchable controls: it folds three flags into one state and turns touches into events
 * for the registered handlers. Each flag setter calls stateChanged(), where a control can update
 * its look. An accepted touch highlights the control and sends TouchDown, moves keep the highlight
 * in step with the finger, and the end or cancel clears it and sends a closing event.
 */
#include "stage/ui/Control.h"

#include "ui/TouchTargets.h"

namespace stage::ui {

Control::Control() = default;

Control::~Control() {
    // The listener was set up with this control's pointer, so it must not outlive it.
    stopListening(listener_);
}

bool Control::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    // Controls keep the touches they take from the listeners after them.
    listener_ = listenForTouches(this, true);
    return listener_ != nullptr;
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    stateChanged();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    stateChanged();
}

// Disabled wins over selected, and selected over highlighted, so a selected control that is being
// pressed still reports Selected.
Control::State Control::getState() const {
    if (!enabled_) {
        return State::Disabled;
    }
    if (selected_) {
        return State::Selected;
    }
    return highlighted_ ? State::Highlighted : State::Normal;
}

void Control::addHandler(ControlEventMask events, ControlHandler handler) {
    if (handler && events != 0) {
        handlers_.push_back({events, std::move(handler)});
    }
}

void Control::sendEvent(ControlEvent event) {
    // Handlers may add handlers or release the control.
    const RefPtr<Control> keep(this);
    // Looping over a copy keeps the iteration valid when a handler adds another; the new one first
    // hears the next event.
    const std::vector<Handler> handlers = handlers_;
    for (const Handler& handler : handlers) {
        if ((handler.events & maskOf(event)) != 0) {
            handler.handler(this, event);
        }
    }
}

bool Control::hitTest(Vec2 worldPoint) const {
    return contentContains(*this, worldPoint);
}

bool Control::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!enabled_ || !isVisibleInTree(*this) || !hitTest(touch->getLocation())) {
        return false;
    }
    setHighlighted(true);
    sendEvent(ControlEvent::TouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch, Event* /*event*/) {
    const bool inside = hitTest(touch->getLocation());
    // Acts only when the finger crosses the edge, which spares a stateChanged() for every move.
    if (inside != highlighted_) {
        setHighlighted(inside);
    }
}

void Control::onTouchEnded(Touch* touch, Event* /*event*/) {
    const RefPtr<Control> keep(this);
    // Cleared before the event goes out, so handlers no longer find the control highlighted.
    setHighlighted(false);
    sendEvent(hitTest(touch->getLocation()) ? ControlEvent::TouchUpInside
                                            : ControlEvent::TouchUpOutside);
}

void Control::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    const RefPtr<Control> keep(this);
    setHighlighted(false);
    sendEvent(ControlEvent::TouchCancel);
}

} // namespace stage::ui
