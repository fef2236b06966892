#pragma once

#include "stage/events/Event.h"
#include "stage/scene/Node.h"

#include <functional>

namespace stage {
class EventListenerTouchOneByOne;
}

namespace stage::ui {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

// How a widget's size (position) is given: in points, or as a fraction of its
// parent's content size that follows the parent.
enum class SizeType { Absolute = 0, Percent = 1 };
enum class PositionType { Absolute = 0, Percent = 1 };

// What a bright (enabled-looking) widget shows: its normal or its pressed look.
enum class BrightStyle { None, Normal, Highlight };

// The base of the interactive nodes. A touch-enabled widget listens for
// touches on itself (scene-graph priority, so the topmost widget first). A
// touch that begins inside it (its hit test, inside every clipping ancestor,
// the widget and its ancestors visible, the widget enabled) highlights it
// while the touch stays inside; ending inside is a click. Its one
// touch-event listener hears began, moved, ended (a release inside) and
// cancelled (a release outside, or a cancel); the click listener hears
// clicks. A widget that propagates touch events also hands its touches to
// the nearest widget above it (a scroll view scrolls under its buttons).
//
// Press states: enabled and bright show the normal look, highlighted the
// pressed look, not bright the disabled look; subclasses draw them in
// showNormalState, showPressedState and showDisabledState.
//
// Widgets keep their own parts as protected children, clone with their
// properties and widget children, and refresh their parts before drawing.
class Widget : public Node {
public:
    using TouchListener = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickListener = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // --- touches ---
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A swallowing widget keeps the touches it takes from the listeners
    // after it (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
    // Replaces the widget's one touch-event listener (empty to remove it).
    void setTouchListener(TouchListener listener) { touchListener_ = std::move(listener); }
    const TouchListener& getTouchListener() const { return touchListener_; }
    void setClickListener(ClickListener listener) { clickListener_ = std::move(listener); }
    const ClickListener& getClickListener() const { return clickListener_; }

    // Whether a point in world space is on the widget: inside its content
    // rectangle, edges included.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Whether the point is inside every clipping widget above this one.
    bool isInsideClippingAncestors(Vec2 worldPoint) const;
    // Whether this widget cuts its children off at its edges.
    virtual bool clipsChildren() const { return false; }

    // The handlers of the widget's touch listener.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A propagating widget below passes a touch on. Here: pass it further
    // up when this widget propagates too.
    virtual void receiveChildTouch(TouchEventType type, Widget* sender, Touch* touch);

    // An ancestor takes the current touch over (a scroll view that starts
    // to scroll): the widget is no longer pressed, and releasing the touch
    // is not a click.
    void yieldTouch();

    // --- press states ---
    // Disabling makes the widget ignore touches and look disabled (not bright).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    // Kept for callers that turn keyboard focus off; the layer has no focus navigation.
    void setFocusEnabled(bool enabled) { focusEnabled_ = enabled; }
    bool isFocusEnabled() const { return focusEnabled_; }

    // --- size and position ---
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return sizeType_; }
    // Applied at once when the widget has a parent, and whenever the
    // parent widget's size changes or the widget enters the scene.
    void setSizePercent(Vec2 percent);
    Vec2 getSizePercent() const { return sizePercent_; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return positionType_; }
    void setPositionPercent(Vec2 percent);
    Vec2 getPositionPercent() const { return positionPercent_; }
    // On: the widget takes the natural size of what it shows (a text's
    // size, a button's normal picture) instead of the size it is given.
    virtual void setSizeFromContent(bool fromContent);
    bool isSizeFromContent() const { return sizeFromContent_; }
    void setContentSize(const Size& size) override;
    // Follows the parent's size for percent sizes.
    void layoutInParent(const Size& parentSize);

    // --- cloning ---
    // A new widget of the same class with the same properties, listeners
    // and widget children (other nodes are not copied). Null when the class
    // cannot make one.
    Widget* clone() const;

    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;

protected:
    // The clone's instance, before its properties are copied; subclasses
    // return their own class (override it to clone into another class).
    virtual Widget* makeCloneInstance() const;
    // Copies what a class adds to the widget from `source`, which may be of
    // any widget class; overrides call their base first.
    virtual void copyClassProperties(const Widget* source);

    // Makes the widget's parts; run once by `init`.
    virtual void buildRenderers() {}
    // Runs before every draw: parts adapt to changes since the last frame.
    virtual void refreshRenderers() {}
    // The content size changed.
    virtual void contentSizeChanged();

    virtual void showNormalState() {}
    virtual void showPressedState() {}
    virtual void showDisabledState() {}

    // The listener calls, with the widget kept alive through them.
    void notifyTouch(TouchEventType type);
    void notifyClick();
    // Hands this widget's touch to the nearest widget above, when it propagates.
    void propagateTouch(TouchEventType type, Touch* touch);
    // The same for a touch of `sender`, a widget below.
    void passTouchUp(TouchEventType type, Widget* sender, Touch* touch);

private:
    void copyWidgetProperties(const Widget& source);
    void registerTouchListener();
    void unregisterTouchListener();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchYielded_ = false;
    bool focusEnabled_ = true;
    bool sizeFromContent_ = false;
    BrightStyle brightStyle_ = BrightStyle::None;
    SizeType sizeType_ = SizeType::Absolute;
    Vec2 sizePercent_;
    PositionType positionType_ = PositionType::Absolute;
    Vec2 positionPercent_;
    TouchListener touchListener_;
    ClickListener clickListener_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

} // namespace stage::ui
