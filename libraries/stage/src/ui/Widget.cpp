/*
 * Turns touches into highlight changes and listener calls, sizes and places a node relative to its
 * parent, and clones it with its child widgets. A touch goes from the listener to the onTouch
 * methods, which update highlighted_ and pass the touch to the nearest widget above before
 * notifying listeners. Highlight and bright state meet in setBrightStyle() and the show methods
 * that subclasses fill in. A size change runs contentSizeChanged(), which lays out child widgets,
 * whose own changes carry on down the tree. Subclasses build their parts in buildRenderers(),
 * called from init().
 */
#include "stage/ui/Widget.h"

#include "ui/TouchTargets.h"

namespace stage::ui {

namespace {

// Skips plain nodes in between, such as the clipping node between a scroll container and its view.
Widget* nearestWidgetAbove(const Node* node) {
    for (Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

Widget* Widget::create() {
    return stage::create<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's callbacks hold a bare pointer to this widget, so the listener has to be
    // removed before the widget goes.
    unregisterTouchListener();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    // Renderers come first, since setBright() calls the show methods that may work on them.
    buildRenderers();
    setBright(true);
    return true;
}

// --- touches ---

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Widget::registerTouchListener() {
    listener_ = listenForTouches(this, swallowTouches_);
}

void Widget::unregisterTouchListener() {
    stopListening(listener_);
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::hitTest(Vec2 worldPoint) const {
    return contentContains(*this, worldPoint);
}

// Refuses a point that a clipping ancestor does not contain, so the cut-off part of a widget takes
// no touches.
bool Widget::isInsideClippingAncestors(Vec2 worldPoint) const {
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(parent);
        if (widget && widget->clipsChildren() && !widget->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 location = touch->getLocation();
    if (!enabled_ || !isVisibleInTree(*this) || !hitTest(location) ||
        !isInsideClippingAncestors(location)) {
        return false;
    }
    // Ancestors and listeners called below may release this widget; the reference keeps it until
    // the method returns.
    const RefPtr<Widget> keep(this);
    touchYielded_ = false;
    setHighlighted(true);
    propagateTouch(TouchEventType::Began, touch);
    notifyTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> keep(this);
    // After a yield the highlight stays off even when the finger is over the widget.
    setHighlighted(!touchYielded_ && hitTest(touch->getLocation()));
    propagateTouch(TouchEventType::Moved, touch);
    notifyTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> keep(this);
    propagateTouch(TouchEventType::Ended, touch);
    // Read before it is cleared. It holds the outcome of the last move, so a yielded touch, or one
    // that left the widget, ends as Cancelled without a click.
    const bool inside = highlighted_;
    setHighlighted(false);
    if (inside) {
        notifyTouch(TouchEventType::Ended);
        notifyClick();
    } else {
        notifyTouch(TouchEventType::Cancelled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagateTouch(TouchEventType::Cancelled, touch);
    notifyTouch(TouchEventType::Cancelled);
}

void Widget::yieldTouch() {
    touchYielded_ = true;
    setHighlighted(false);
}

void Widget::receiveChildTouch(TouchEventType type, Widget* sender, Touch* touch) {
    passTouchUp(type, sender, touch);
}

void Widget::propagateTouch(TouchEventType type, Touch* touch) {
    passTouchUp(type, this, touch);
}

void Widget::passTouchUp(TouchEventType type, Widget* sender, Touch* touch) {
    // The flag stops both this widget's touches and those coming from below.
    if (!propagateTouchEvents_) {
        return;
    }
    if (Widget* above = nearestWidgetAbove(this)) {
        // sender stays the widget first touched at every level, so a scroll view can make it
        // yield.
        above->receiveChildTouch(type, sender, touch);
    }
}

void Widget::notifyTouch(TouchEventType type) {
    // A copy: the listener may replace itself.
    const TouchListener listener = touchListener_;
    if (listener) {
        const RefPtr<Widget> keep(this);
        listener(this, type);
    }
}

void Widget::notifyClick() {
    const ClickListener listener = clickListener_;
    if (listener) {
        const RefPtr<Widget> keep(this);
        listener(this);
    }
}

// --- press states ---

void Widget::setEnabled(bool enabled) {
    // Tested when a touch begins; one already under way runs on to its end.
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright) {
        // Forgets the last style, which could otherwise make setBrightStyle() return early and
        // leave the disabled look in place.
        brightStyle_ = BrightStyle::None;
        setBrightStyle(highlighted_ ? BrightStyle::Highlight : BrightStyle::Normal);
    } else {
        showDisabledState();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    if (bright_) {
        setBrightStyle(highlighted ? BrightStyle::Highlight : BrightStyle::Normal);
    } else {
        showDisabledState();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (style == brightStyle_) {
        return;
    }
    brightStyle_ = style;
    switch (style) {
    case BrightStyle::Normal:
        showNormalState();
        break;
    case BrightStyle::Highlight:
        showPressedState();
        break;
    case BrightStyle::None:
        break;
    }
}

// --- size and position ---

void Widget::setSizeType(SizeType type) {
    // Takes effect at the next layout: setSizePercent(), a resize of the parent or onEnter().
    sizeType_ = type;
}

void Widget::setSizePercent(Vec2 percent) {
    sizePercent_ = percent;
    // Without a parent the percent is only stored; onEnter() applies it.
    if (sizeType_ == SizeType::Percent && getParent()) {
        layoutInParent(getParent()->getContentSize());
    }
}

void Widget::setPositionType(PositionType type) {
    positionType_ = type;
    if (type == PositionType::Percent) {
        setNormalizedPosition(positionPercent_);
    } else {
        // Stays where it is, in points from now on.
        setPosition(getPosition());
    }
}

void Widget::setPositionPercent(Vec2 percent) {
    positionPercent_ = percent;
    if (positionType_ == PositionType::Percent) {
        setNormalizedPosition(percent);
    }
}

void Widget::setSizeFromContent(bool fromContent) {
    sizeFromContent_ = fromContent;
}

void Widget::setContentSize(const Size& size) {
    // Compared before the base call overwrites the old size. Unchanged sizes end the layout chain
    // here.
    const bool changed = !(size == getContentSize());
    Node::setContentSize(size);
    if (changed) {
        contentSizeChanged();
    }
}

void Widget::layoutInParent(const Size& parentSize) {
    if (sizeType_ == SizeType::Percent) {
        // Percents are fractions: 0.5 and 0.25 in a parent of 200 by 100 give 100 by 25.
        setContentSize({parentSize.width * sizePercent_.x, parentSize.height * sizePercent_.y});
    }
}

void Widget::contentSizeChanged() {
    const Size size = getContentSize();
    // The node's own lists: widgets that forward their children elsewhere lay
    // those out themselves.
    for (const auto* list : {&Node::getChildren(), &getProtectedChildren()}) {
        for (Node* child : *list) {
            if (auto* widget = dynamic_cast<Widget*>(child)) {
                widget->layoutInParent(size);
            }
        }
    }
}

void Widget::onEnter() {
    if (getParent()) {
        layoutInParent(getParent()->getContentSize());
    }
    Node::onEnter();
}

// --- cloning ---

Widget* Widget::clone() const {
    Widget* copy = makeCloneInstance();
    if (!copy) {
        return nullptr;
    }
    copy->copyWidgetProperties(*this);
    copy->copyClassProperties(this);
    // Copies child widgets only. Protected children are left out, as the copy's create() has built
    // its own, and addChild() routes a ScrollView's children into the copy's container.
    for (Node* child : getChildren()) {
        if (const auto* widget = dynamic_cast<const Widget*>(child)) {
            if (Widget* childCopy = widget->clone()) {
                copy->addChild(childCopy);
            }
        }
    }
    return copy;
}

Widget* Widget::makeCloneInstance() const {
    return Widget::create();
}

void Widget::copyClassProperties(const Widget* /*source*/) {}

void Widget::copyWidgetProperties(const Widget& source) {
    setName(source.getName());
    setTag(source.getTag());
    setLocalZOrder(source.getLocalZOrder());
    setGlobalZOrder(source.getGlobalZOrder());
    setVisible(source.isVisible());
    setAnchorPoint(source.getAnchorPoint());
    // Goes before the size, because Text reads this flag when its content size changes.
    setSizeFromContent(source.sizeFromContent_);
    setContentSize(source.getContentSize());
    setScaleX(source.getScaleX());
    setScaleY(source.getScaleY());
    setRotation(source.getRotation());
    setOpacity(source.getOpacity());
    setColor(source.getColor());
    setCascadeOpacityEnabled(source.isCascadeOpacityEnabled());
    setCascadeColorEnabled(source.isCascadeColorEnabled());
    if (source.usesNormalizedPosition()) {
        setNormalizedPosition(source.getNormalizedPosition());
    } else {
        setPosition(source.getPosition());
    }
    sizeType_ = source.sizeType_;
    sizePercent_ = source.sizePercent_;
    positionType_ = source.positionType_;
    positionPercent_ = source.positionPercent_;
    setSwallowTouches(source.swallowTouches_);
    propagateTouchEvents_ = source.propagateTouchEvents_;
    // A ScrollView copy already listens from its init(); a source with touches off removes that
    // listener.
    setTouchEnabled(source.touchEnabled_);
    touchListener_ = source.touchListener_;
    clickListener_ = source.clickListener_;
    focusEnabled_ = source.focusEnabled_;
    // setEnabled() would also force the bright state, which can differ from enabled_ and is copied
    // next.
    enabled_ = source.enabled_;
    setBright(source.bright_);
}

// --- drawing ---

void Widget::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    // Runs before the base draws, so pending layout is in place for this frame; hidden widgets
    // skip it.
    refreshRenderers();
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace stage::ui
