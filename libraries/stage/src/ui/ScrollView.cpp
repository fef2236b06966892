/*
 * Shows a movable container through a clipped window the size of the view. Children added to the
 * view land in the container, while the clipper and the two bars are protected children of the
 * view itself. Touches arrive from the view's own listener or through receiveChildTouch(), and
 * both routes feed startDrag(), drag() and endDrag(), which share dragTouch_. The container's
 * position runs from lowestPosition(), negative or zero, up to 0 on each axis; dragging with
 * bounce may leave that range, and endDrag() animates it back. The bars are recomputed from the
 * position on each refresh.
 */
#include "stage/ui/ScrollView.h"

#include "stage/actions/IntervalActions.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/DrawNode.h"

#include <algorithm>
#include <climits>

namespace stage::ui {

namespace {

constexpr int ScrollBarZOrder = INT_MAX;
constexpr uint8_t ScrollBarOpacity = 160;

float clampTo(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

// A move past an edge goes at half speed from where it crossed the edge (or
// from where it stands, when it is past the edge already).
float resisted(float current, float delta, float low, float high) {
    // With the range -100 to 0, moving 30 from -10 gives 20, so the result is 0 + 20 / 2 = 10.
    // From 10, moving back 4 gives 6, still outside, so 8; moving back 30 gives -20, inside, and
    // is taken in full.
    const float next = current + delta;
    if (next >= low && next <= high) {
        return next;
    }
    const bool alreadyPast = current < low || current > high;
    const float start = alreadyPast ? current : (next < low ? low : high);
    return start + (next - start) * 0.5f;
}

} // namespace

ScrollView* ScrollView::create() {
    return stage::create<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setTouchEnabled(true);
    // buildRenderers() has run inside Layout::init() and leaves inner_ null when a part could not
    // be made.
    return inner_ != nullptr;
}

void ScrollView::buildRenderers() {
    Layout::buildRenderers();
    stencil_ = DrawNode::create();
    clipper_ = ClippingNode::create(stencil_);
    inner_ = Layout::create();
    verticalBar_ = ColorLayer::create(Color4B(60, 60, 60, ScrollBarOpacity), 0, 0);
    horizontalBar_ = ColorLayer::create(Color4B(60, 60, 60, ScrollBarOpacity), 0, 0);
    if (!stencil_ || !clipper_ || !inner_ || !verticalBar_ || !horizontalBar_) {
        inner_ = nullptr;
        return;
    }
    // The container's touches go to its children and to this view.
    inner_->setPropagateTouchEvents(true);
    clipper_->addChild(inner_);
    // Protected, since this class's addChild() would put the clipper into the container it holds.
    // The bars sit outside the clipper and so do not move with the content.
    addProtectedChild(clipper_);
    addProtectedChild(verticalBar_, ScrollBarZOrder);
    addProtectedChild(horizontalBar_, ScrollBarZOrder);
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    setInnerContainerPosition(getInnerContainerPosition());
}

bool ScrollView::movesHorizontally() const {
    return direction_ == Direction::Horizontal || direction_ == Direction::Both;
}

bool ScrollView::movesVertically() const {
    return direction_ == Direction::Vertical || direction_ == Direction::Both;
}

// --- the container ---

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    // Keeps the container at least as large as the view, so that it fills the window on both axes.
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    // For a view 100 high, a container growing from 150 to 200 at y = -50 moves to -100, leaving
    // its top edge at 100.
    const Vec2 position = inner_->getPosition();
    inner_->setContentSize(grown);
    // The top edge stays where it was.
    setInnerContainerPosition({position.x, position.y + old.height - grown.height});
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

// The position at which the container's top and right edges meet the view's: a view 100 high over
// a container 250 high gives y = -150. A container no larger than the view gives 0, which pins it.
Vec2 ScrollView::lowestPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clamped(Vec2 position) const {
    const Vec2 lowest = lowestPosition();
    return {clampTo(position.x, lowest.x, 0), clampTo(position.y, lowest.y, 0)};
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // A running bounce would go on moving the container to its old target.
    inner_->stopActionByTag(BounceActionTag);
    inner_->setPosition(clamped(position));
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, lowestPosition().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0});
}

void ScrollView::contentSizeChanged() {
    Layout::contentSizeChanged();
    if (!inner_) {
        return;
    }
    updateStencil();
    // Passes the container's own size to grow it where the view is now larger and to clamp its
    // position again; a larger container keeps its size.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::updateStencil() {
    const Size size = getContentSize();
    stencil_->clear();
    stencil_->drawSolidRect(Vec2::zero(), Vec2(size.width, size.height), Color4F(1, 1, 1, 1));
}

// --- children go to the container ---

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(std::string_view name) const {
    return inner_->getChildByName(name);
}

// Being the container's list, this is what clone() and ListView::getItems() walk.
const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::reorderChild(Node* child, int localZOrder) {
    // Nodes held by the container are reordered there; anything else, such as the clipper, takes
    // the base path.
    if (child && child->getParent() == inner_) {
        inner_->reorderChild(child, localZOrder);
    } else {
        Layout::reorderChild(child, localZOrder);
    }
}

// --- dragging ---

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    startDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    drag(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    endDrag(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    endDrag(touch);
}

void ScrollView::receiveChildTouch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::Began:
        startDrag(touch);
        break;
    case TouchEventType::Moved:
        drag(touch, sender);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Cancelled:
        endDrag(touch);
        break;
    }
    // Passed on after the drag step, so with propagation on an outer scroll view also hears a
    // touch on a nested child.
    Layout::receiveChildTouch(type, sender, touch);
}

void ScrollView::startDrag(Touch* touch) {
    // The view may hear one touch both from its own listener and from a child.
    if (dragTouch_ == touch) {
        return;
    }
    inner_->stopActionByTag(BounceActionTag);
    // A second finger takes over the drag here; later moves and the end of the first are ignored
    // because dragTouch_ no longer matches.
    dragTouch_ = touch;
    dragStart_ = dragLast_ = touch->getLocation();
    scrolling_ = false;
}

void ScrollView::drag(Touch* touch, Widget* sender) {
    if (dragTouch_ != touch || direction_ == Direction::None) {
        return;
    }
    const Vec2 location = touch->getLocation();
    if (!scrolling_ && location.distance(dragStart_) >= ScrollThreshold) {
        scrolling_ = true;
    }
    if (scrolling_ && sender) {
        // Drops the child's highlight, so its release reports Cancelled and no click.
        sender->yieldTouch();
    }
    if (!scrolling_) {
        return;
    }
    Vec2 delta = location - dragLast_;
    // dragLast_ is left alone until scrolling starts, so the first scrolled step covers the whole
    // way from the touch point. A repeat report of the same move then has a zero delta.
    dragLast_ = location;
    if (!movesHorizontally()) {
        delta.x = 0;
    }
    if (!movesVertically()) {
        delta.y = 0;
    }
    const Vec2 current = inner_->getPosition();
    const Vec2 lowest = lowestPosition();
    const Vec2 next = bounceEnabled_ ? Vec2(resisted(current.x, delta.x, lowest.x, 0),
                                            resisted(current.y, delta.y, lowest.y, 0))
                                     : clamped(current + delta);
    inner_->setPosition(next);
}

void ScrollView::endDrag(Touch* touch) {
    if (dragTouch_ != touch) {
        return;
    }
    dragTouch_ = nullptr;
    scrolling_ = false;
    const Vec2 target = clamped(inner_->getPosition());
    if (target.equals(inner_->getPosition())) {
        return;
    }
    Action* back = MoveTo::create(BounceDuration, target);
    back->setTag(BounceActionTag);
    inner_->runAction(back);
}

// --- scroll bars ---

void ScrollView::setScrollBarColor(const Color3B& color) {
    verticalBar_->setColor(color);
    horizontalBar_->setColor(color);
}

void ScrollView::refreshRenderers() {
    Layout::refreshRenderers();
    // Done on each refresh, so setters need not touch the bars when direction, size or position
    // changes.
    updateScrollBar(verticalBar_, true);
    updateScrollBar(horizontalBar_, false);
}

void ScrollView::updateScrollBar(ColorLayer* bar, bool vertical) {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    const float viewLength = vertical ? view.height : view.width;
    const float innerLength = vertical ? inner.height : inner.width;
    const float margin = vertical ? scrollBarCorner_.y : scrollBarCorner_.x;
    const float track = viewLength - 2 * margin;
    // innerLength > viewLength also makes lowest negative, so the division below has no zero
    // divisor.
    const bool shown = scrollBarEnabled_ && (vertical ? movesVertically() : movesHorizontally()) &&
                       innerLength > viewLength && track > 0;
    bar->setVisible(shown);
    if (!shown) {
        return;
    }
    // A view of 100 over 400 with margin 10 has a track of 80 and a bar of 20, provided twice the
    // bar width is not more. Halfway, position -150 over lowest -300 gives 0.5 and along = 10 + 60
    // * 0.5 = 40.
    const float length = std::max(track * viewLength / innerLength, 2 * scrollBarWidth_);
    const float lowest = vertical ? lowestPosition().y : lowestPosition().x;
    const float position = vertical ? inner_->getPosition().y : inner_->getPosition().x;
    // Vertical: the container at its lowest shows the top, the bar at the top.
    // Horizontal: at 0 it shows the left, the bar at the left.
    const float shownFraction = clampTo(position / lowest, 0, 1);
    const float along = margin + (track - length) * shownFraction;
    if (vertical) {
        bar->setContentSize({scrollBarWidth_, length});
        bar->setPosition({view.width - scrollBarCorner_.x - scrollBarWidth_, along});
    } else {
        bar->setContentSize({length, scrollBarWidth_});
        bar->setPosition({along, scrollBarCorner_.y});
    }
}

// --- cloning ---

Widget* ScrollView::makeCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copyClassProperties(const Widget* source) {
    Layout::copyClassProperties(source);
    if (const auto* view = dynamic_cast<const ScrollView*>(source)) {
        direction_ = view->direction_;
        bounceEnabled_ = view->bounceEnabled_;
        scrollBarEnabled_ = view->scrollBarEnabled_;
        scrollBarCorner_ = view->scrollBarCorner_;
        scrollBarWidth_ = view->scrollBarWidth_;
        // Size goes first, since the position is clamped against it.
        setInnerContainerSize(view->getInnerContainerSize());
        setInnerContainerPosition(view->getInnerContainerPosition());
    }
}

} // namespace stage::ui
