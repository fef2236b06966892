/*
 * Implements the scene tree: nodes with ordered children, transforms, inherited colour and
 * opacity, lifecycle hooks, timers, actions and components. Ordinary and protected children sit in
 * two lists, each sorted by z order and arrival, and are merged whenever the tree is drawn or
 * walked. A parent holds a reference to its children, while parent_ is a plain back pointer
 * cleared on removal. Setters mark transforms dirty for the next visit(), but displayed colour and
 * opacity are pushed down at once. Hooks may change the tree while it is walked, so lifecycle
 * loops work on retained snapshots.
 */
#include "stage/scene/Node.h"

#include "stage/actions/Action.h"
#include "stage/actions/ActionManager.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scene/Component.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stage {
namespace {

// Shared by all nodes and both child lists, so arrival numbers can be compared across the lists
// when z orders are equal.
uint64_t nextOrderOfArrival = 0;

uint8_t multiplyChannel(uint8_t value, uint8_t factor) {
    // 255 acts as one: it leaves the other value unchanged. The division rounds down, so 128 times
    // 128 gives 64.
    return static_cast<uint8_t>(static_cast<unsigned>(value) * factor / 255);
}

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}

} // namespace

Node* Node::create() {
    return stage::create<Node>();
}

Node::Node() = default;

// Children are released without exit hooks or cleanup. Their back pointers are cleared first,
// because a child someone else retains outlives this node.
Node::~Node() {
    for (auto* list : {&children_, &protectedChildren_}) {
        for (Node* child : *list) {
            child->parent_ = nullptr;
            child->release();
        }
        list->clear();
    }
    removeAllComponents();
    // Nothing else holds this node, but actions, timers and listeners still
    // point at it.
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForNode(this);
}

bool Node::init() {
    return true;
}

// --- hierarchy ---

bool Node::drawsBefore(const Node* first, const Node* second) {
    if (first->localZOrder_ != second->localZOrder_) {
        return first->localZOrder_ < second->localZOrder_;
    }
    return first->orderOfArrival_ < second->orderOfArrival_;
}

template <typename Function>
void Node::forEachChildInDrawOrder(Function&& function) const {
    size_t i = 0;
    size_t j = 0;
    while (i < children_.size() || j < protectedChildren_.size()) {
        // The end of the protected list is tested first, so neither list is read past its end.
        const bool takeChild =
            j == protectedChildren_.size() ||
            (i < children_.size() && drawsBefore(children_[i], protectedChildren_[j]));
        function(takeChild ? children_[i++] : protectedChildren_[j++]);
    }
}

// The references keep every child alive even if a hook removes it during the loop. Callers recheck
// parent_ where a removed child must be skipped.
std::vector<RefPtr<Node>> Node::retainedChildrenInDrawOrder() const {
    std::vector<RefPtr<Node>> all;
    all.reserve(children_.size() + protectedChildren_.size());
    forEachChildInDrawOrder([&](Node* child) { all.emplace_back(child); });
    return all;
}

// Keeps the list sorted, which the merge depends on. Inserting z 0 into 0, 0, 1 puts the child at
// index 2, after its equals. The fresh arrival number matches that place, also when an existing
// child is reordered to the z it already had.
void Node::insertChild(std::vector<Node*>& list, Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++nextOrderOfArrival;
    const auto position =
        std::upper_bound(list.begin(), list.end(), localZOrder,
                         [](int z, const Node* existing) { return z < existing->localZOrder_; });
    list.insert(position, child);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        logAt(LogLevel::Error, "Node::addChild: the child is null");
        return false;
    }
    if (child->parent_) {
        logAt(LogLevel::Error, "Node::addChild: the child already has a parent");
        return false;
    }
    // Climbing from this node to the root finds a child that is the node itself or lies above it;
    // adopting it would close a loop and endless walks would follow.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            logAt(LogLevel::Error, "Node::addChild: the child is the node or one of its parents");
            return false;
        }
    }
    return true;
}

// Callers must have passed canAdopt() first. The link and the displayed colour and opacity are in
// place before onEnter(), so the hook sees the child in its final surroundings.
void Node::adopt(std::vector<Node*>& list, Node* child, int localZOrder) {
    child->retain();
    insertChild(list, child, localZOrder);
    child->parent_ = this;
    child->markTransformDirty();
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // A child of a running node enters at once; otherwise it waits until its parent enters.
    if (running_) {
        child->onEnter();
        // onEnter() may have moved or removed the child, which then must not get the second hook
        // from here.
        if (enterTransitionFinished_ && child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Order matters: the exit hooks and cleanup run while the child is still attached, so they can
// reach their parent and scene. Without cleanup the child's actions and timers stay, paused by
// onExit(), and it can be added again later.
void Node::detachChild(std::vector<Node*>& list, Node* child, bool cleanup) {
    // Keeps the child alive to the end, even if a hook drops the other references.
    RefPtr<Node> hold(child);
    if (child->running_) {
        if (child->enterTransitionFinished_) {
            child->onExitTransitionDidStart();
        }
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The hooks may have changed the list already.
    const auto position = std::find(list.begin(), list.end(), child);
    // If a hook already removed the child, its list reference is gone too; going on would release
    // it twice.
    if (position == list.end() || child->parent_ != this) {
        return;
    }
    list.erase(position);
    child->parent_ = nullptr;
    // Without a parent nothing is inherited, so the displayed values return to the child's own.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::white());
    child->release();
}

void Node::addChild(Node* child) {
    if (canAdopt(child)) {
        adopt(children_, child, child->localZOrder_);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (canAdopt(child)) {
        adopt(children_, child, localZOrder);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (canAdopt(child)) {
        child->tag_ = tag;
        adopt(children_, child, localZOrder);
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (canAdopt(child)) {
        child->name_ = name;
        adopt(children_, child, localZOrder);
    }
}

// Duplicate tags are allowed; the first match in list order wins, which is the one drawn earliest
// in that list.
Node* Node::findByTag(const std::vector<Node*>& list, int tag) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [tag](const Node* child) { return child->tag_ == tag; });
    return found == list.end() ? nullptr : *found;
}

Node* Node::getChildByTag(int tag) const {
    return findByTag(children_, tag);
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// A null pointer, a stranger or a child from the other list is ignored without a log entry.
void Node::removeFrom(std::vector<Node*>& list, Node* child, bool cleanup) {
    if (child && child->parent_ == this &&
        std::find(list.begin(), list.end(), child) != list.end()) {
        detachChild(list, child, cleanup);
    }
}

void Node::removeAllFrom(std::vector<Node*>& list, bool cleanup) {
    // Hooks may add or remove siblings during the loop. Children they add are not in the snapshot
    // and stay; those they remove fail the parent check below.
    const std::vector<RefPtr<Node>> snapshot(list.begin(), list.end());
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            detachChild(list, child.get(), cleanup);
        }
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    removeFrom(children_, child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    removeAllFrom(children_, cleanup);
}

// Finds out which of the parent's lists holds the node, since each list has its own removal. If
// the parent had the last reference, the node is destroyed by the time this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!parent_) {
        return;
    }
    Node* parent = parent_;
    if (std::find(parent->protectedChildren_.begin(), parent->protectedChildren_.end(), this) !=
        parent->protectedChildren_.end()) {
        parent->removeProtectedChild(this, cleanup);
    } else {
        parent->removeChild(this, cleanup);
    }
}

// Moves the child within its list without touching its reference, parent or running state, so no
// hooks fire.
bool Node::reorderIn(std::vector<Node*>& list, Node* child, int localZOrder) {
    const auto position = std::find(list.begin(), list.end(), child);
    if (position == list.end()) {
        return false;
    }
    list.erase(position);
    insertChild(list, child, localZOrder);
    return true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && (reorderIn(children_, child, localZOrder) ||
                  reorderIn(protectedChildren_, child, localZOrder))) {
        return;
    }
    logAt(LogLevel::Warning, "Node::reorderChild: not a child of this node");
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        // The parent has to move the child, since changing the number alone would leave its list
        // unsorted. Without a parent the value is just kept, and addChild() without a z order uses
        // it.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (canAdopt(child)) {
        child->tag_ = tag;
        adopt(protectedChildren_, child, localZOrder);
    }
}

Node* Node::getProtectedChildByTag(int tag) const {
    return findByTag(protectedChildren_, tag);
}

void Node::removeProtectedChild(Node* child, bool cleanup) {
    removeFrom(protectedChildren_, child, cleanup);
}

void Node::removeAllProtectedChildren(bool cleanup) {
    removeAllFrom(protectedChildren_, cleanup);
}

// The scene is found by climbing to the root, so a node in a detached branch gets null.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- geometry ---

void Node::markTransformDirty() {
    // Descendants need no mark of their own: visit() hands the flag down to them.
    transformDirty_ = true;
}

// A normalized position is a share of this node's size, so those children move when the size
// changes. Others keep their fixed position.
void Node::markChildrenPositionsDirty() {
    forEachChildInDrawOrder([](Node* child) {
        if (child->usesNormalizedPosition_) {
            child->markTransformDirty();
        }
    });
}

Vec2 Node::getPosition() const {
    if (!usesNormalizedPosition_) {
        return position_;
    }
    // Normalized (0.5, 0.5) in a 200x100 parent gives (100, 50). Without a parent the size is
    // empty and the result is the origin.
    const Size parentSize = parent_ ? parent_->contentSize_ : Size();
    return {normalizedPosition_.x * parentSize.width, normalizedPosition_.y * parentSize.height};
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    // The last setter decides: a plain position switches off the normalized one, and
    // setNormalizedPosition() switches it on again.
    usesNormalizedPosition_ = false;
    markTransformDirty();
}

void Node::setNormalizedPosition(Vec2 position) {
    normalizedPosition_ = position;
    usesNormalizedPosition_ = true;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchorPoint) {
    anchorPoint_ = anchorPoint;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    // An equal size returns early, so it raises no dirty flags.
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    contentSizeDirty_ = true;
    // The anchor is a fraction of the size, so a new size shifts the transform as well.
    markTransformDirty();
    markChildrenPositionsDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale about the anchor, turn clockwise, then move the anchor to the position.
    const float radians = rotation_ * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform t;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2 position = getPosition();
    // Chosen so that the anchor lands exactly on the position. For a 100x50 node with centre
    // anchor, scale 1, turned 90 degrees and placed at (200, 100): a = 0, b = -1, c = 1, d = 0,
    // the anchor is (50, 25), so tx = 200 - 25 = 175 and ty = 100 + 50 = 150.
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// Built from the current properties up to the root, not from the cached modelView_, so it is right
// even before the next visit(). The cost grows with the depth of the node.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        t = t.concat(ancestor->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// In the parent's coordinates, and from this node's own content size only; children that stick out
// are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({Vec2(), contentSize_});
}

// --- appearance ---

void Node::setVisible(bool visible) {
    // visit() skips hidden nodes, so this node missed any flags its parents passed down meanwhile.
    // Marking it dirty makes it rebuild its matrix when it shows again.
    if (visible && !visible_) {
        transformDirty_ = true;
    }
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Starts from the parent's displayed value, which already contains all cascading ancestors, so
    // no climb is needed.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_
                                                           : Color3B::white());
}

// Combines the node's own opacity with what the parent hands down and goes on through the subtree
// as far as cascading is on. opacity_ itself is unchanged, so detaching can restore it.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiplyChannel(opacity_, parentOpacity);
    if (cascadeOpacity_) {
        propagateDisplayedOpacity();
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {multiplyChannel(color_.r, parentColor.r),
                       multiplyChannel(color_.g, parentColor.g),
                       multiplyChannel(color_.b, parentColor.b)};
    if (cascadeColor_) {
        propagateDisplayedColor();
    }
}

void Node::propagateDisplayedOpacity() {
    // With cascading just switched off, children get 255 and return to their own opacity; skipping
    // the call would leave them with the old inherited value.
    const uint8_t handed = cascadeOpacity_ ? displayedOpacity_ : 255;
    forEachChildInDrawOrder([handed](Node* child) { child->updateDisplayedOpacity(handed); });
}

void Node::propagateDisplayedColor() {
    const Color3B handed = cascadeColor_ ? displayedColor_ : Color3B::white();
    forEachChildInDrawOrder([handed](Node* child) { child->updateDisplayedColor(handed); });
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ != enabled) {
        cascadeOpacity_ = enabled;
        propagateDisplayedOpacity();
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ != enabled) {
        cascadeColor_ = enabled;
        propagateDisplayedColor();
    }
}

// --- drawing ---

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) {
        return;
    }
    // Only the transform flag is inherited; the parent's content size change says nothing about
    // this node.
    uint32_t flags = parentFlags & FlagTransformDirty;
    if (transformDirty_) {
        flags |= FlagTransformDirty;
    }
    if (flags & FlagTransformDirty) {
        modelView_ = parentTransform * Mat4::fromAffine(getNodeToParentTransform());
    }
    // Taken before the content size flag is added, which is meant for this node's own draw() only.
    const uint32_t childFlags = flags;
    if (contentSizeDirty_) {
        flags |= FlagContentSizeDirty;
    }
    // Cleared before drawing, so a change made inside draw() stays marked for the next frame.
    transformDirty_ = false;
    contentSizeDirty_ = false;

    bool drawn = false;
    forEachChildInDrawOrder([&](Node* child) {
        // The first child at z 0 or above marks the point where the node itself belongs, as the
        // children come sorted.
        if (!drawn && child->localZOrder_ >= 0) {
            draw(renderer, modelView_, flags);
            drawn = true;
        }
        child->visit(renderer, modelView_, childFlags);
    });
    // Reached with no children or only negative ones; the node then comes last.
    if (!drawn) {
        draw(renderer, modelView_, flags);
    }
}

// Same order as visit(), but hidden nodes are included and the function may change the tree, as
// the node and its children are retained. A child removed during the walk is still visited.
void Node::walkInDrawOrder(const std::function<void(Node*)>& function) {
    RefPtr<Node> hold(this);
    bool walked = false;
    for (const auto& child : retainedChildrenInDrawOrder()) {
        if (!walked && child->localZOrder_ >= 0) {
            function(this);
            walked = true;
        }
        child->walkInDrawOrder(function);
    }
    if (!walked) {
        function(this);
    }
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the loop, so a child added by one of the hooks is entered by adopt() although the
    // snapshot lacks it.
    running_ = true;
    resume();
    for (const auto& child : retainedChildrenInDrawOrder()) {
        // A child that a hook already entered or moved elsewhere is skipped, so it doesn't enter
        // twice.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    enterTransitionFinished_ = true;
    for (const auto& child : retainedChildrenInDrawOrder()) {
        // Only running children hear this, so the finish hook does not reach a child before its
        // onEnter().
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    // Cleared before the children are told, so adopt() no longer sends the finish hook to a child
    // added from here on.
    enterTransitionFinished_ = false;
    for (const auto& child : retainedChildrenInDrawOrder()) {
        if (child->parent_ == this && child->running_) {
            child->onExitTransitionDidStart();
        }
    }
}

// The node is paused before its children exit but counts as running until they all have. Actions
// and timers are kept for a later onEnter(), whose resume() wakes them.
void Node::onExit() {
    pause();
    for (const auto& child : retainedChildrenInDrawOrder()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    running_ = false;
    enterTransitionFinished_ = false;
}

// Removes timers and actions in the whole subtree, running or not. Children stay attached, and
// listeners are left for the destructor to remove.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const auto& child : retainedChildrenInDrawOrder()) {
        child->cleanup();
    }
}

// Affects this node only; during an exit each child pauses itself in its own onExit(). The flag is
// kept because later timers and actions are handed it on creation, so they also start paused.
void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    // A paused node hears no more of a touch it holds: it ends here, cancelled.
    Director::getInstance().getEventDispatcher().cancelTouchesForNode(this);
}

void Node::resume() {
    paused_ = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- per-frame update and timers ---

void Node::scheduleUpdate(int priority) {
    // The callback holds a plain pointer to the node. It is registered with the node as target,
    // which lets the destructor remove it before the pointer goes stale.
    scheduler().scheduleUpdate([this](float deltaSeconds) { update(deltaSeconds); }, this, priority,
                               paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

// Repeats until it is unscheduled. The key names the timer within this node, so unschedule() and
// isScheduled() need the same string.
void Node::schedule(TimerCallback callback, const std::string& key, float interval) {
    scheduler().schedule(std::move(callback), this, key, interval, Scheduler::Forever, -1, paused_);
}

void Node::schedule(TimerCallback callback, const std::string& key, float interval, uint32_t calls,
                    float delay) {
    scheduler().schedule(std::move(callback), this, key, interval, calls, delay, paused_);
}

void Node::scheduleOnce(TimerCallback callback, const std::string& key, float delay) {
    // A single call with interval 0; the waiting time is carried by the delay alone.
    scheduler().schedule(std::move(callback), this, key, 0, 1, delay, paused_);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        logAt(LogLevel::Error, "Node::runAction: the action is null");
        return nullptr;
    }
    // A node that has not entered yet or is paused passes that state on, so the action waits for
    // resume().
    actionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->getTarget() == this) {
        actionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- components ---

bool Node::addComponent(Component* component) {
    // owner_ doubles as the attached mark, so a component belongs to one node at a time.
    if (!component || component->owner_) {
        logAt(LogLevel::Error, "Node::addComponent: the component is null or already attached");
        return false;
    }
    // Names must be unique in a node, because lookup and removal by name take the first match.
    if (getComponent(component->getName())) {
        logAt(LogLevel::Error, "Node::addComponent: the node already has a component named '%s'",
              component->getName().c_str());
        return false;
    }
    component->retain();
    components_.push_back(component);
    // Set before onAttach(), so the hook can already use its owner and be found by name.
    component->owner_ = this;
    component->onAttach();
    return true;
}

Component* Node::getComponent(std::string_view name) const {
    for (Component* component : components_) {
        if (component->getName() == name) {
            return component;
        }
    }
    return nullptr;
}

bool Node::removeComponent(std::string_view name) {
    // An unknown name gives null here, which the pointer version answers with false.
    return removeComponent(getComponent(name));
}

// During onDetach() the component is out of the list but still knows its owner. The node's
// reference goes last, as it may be the one keeping the component alive.
bool Node::removeComponent(Component* component) {
    const auto position = std::find(components_.begin(), components_.end(), component);
    if (!component || position == components_.end()) {
        return false;
    }
    components_.erase(position);
    component->onDetach();
    component->owner_ = nullptr;
    component->release();
    return true;
}

void Node::removeAllComponents() {
    // Looks at the front afresh each time, because onDetach() may change the list. A component
    // attached by such a hook is removed too.
    while (!components_.empty()) {
        removeComponent(components_.front());
    }
}

} // namespace stage
