/*
 * Grows sequences and spawns one step at a time out of nested pairs, and moves nodes by fractions
 * of their parent's size. Each then, with and delay ends in appendStep, which reads the builder's
 * two halves and its step count and initialises the builder again around them. The moves share one
 * update that works from the start position, the delta and the last position written;
 * RelativeMoveTo only works out its delta when it starts. Steps have to be appended before the
 * action runs.
 */
#include "UXAction.h"

#include "UXAssert.h"

#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/scene/Node.h"

namespace ux {

namespace {

// The placeholder an empty builder holds: no length, no effect.
class ExtraAction : public stage::ActionInstant {
public:
    static ExtraAction* create() { return stage::create<ExtraAction>(); }
    bool init() { return true; }

protected:
    void execute() override {}
};

// The node's position as a fraction of its parent's content size, whether it
// was placed in points or in fractions. A parent without size gives 0.
stage::Vec2 normalizedPositionOf(const stage::Node& node) {
    // Without a parent there is no size to divide by, so the node's stored fraction is used as it
    // is.
    if (node.usesNormalizedPosition() || !node.getParent()) {
        return node.getNormalizedPosition();
    }
    const stage::Size parent = node.getParent()->getContentSize();
    const stage::Vec2 position = node.getPosition();
    // Each axis is guarded by itself: (50, 30) in a parent of 200 x 0 gives (0.25, 0).
    return {parent.width != 0 ? position.x / parent.width : 0,
            parent.height != 0 ? position.y / parent.height : 0};
}

} // namespace

// Each new step nests what the builder held so far as its first half:
// (a1, placeholder), (a1, a2), ((a1, a2), a3), (((a1, a2), a3), a4) ...
template <typename Builder>
void appendStep(Builder& builder, stage::FiniteTimeAction* action) {
    if (!action) {
        UX_ASSERT_MSG(action, "A null step.");
        return;
    }
    // The references keep both halves alive while initWithTwoActions replaces them in the builder,
    // which may be their only owner.
    const stage::RefPtr<stage::FiniteTimeAction> first = builder.actions_[0];
    const stage::RefPtr<stage::FiniteTimeAction> second = builder.actions_[1];
    bool stored = false;
    if (builder.count_ == 0) {
        // The second half is still the placeholder at this point and stays until the next step
        // takes its place.
        stored = builder.initWithTwoActions(action, second.get());
    } else if (builder.count_ == 1) {
        stored = builder.initWithTwoActions(first.get(), action);
    } else {
        // The nested builder starts at count 0, so the two calls below use the first two branches
        // and the recursion goes one level deep. Appending a3 to (a1, a2) packs that pair into
        // nested and leaves the builder as (nested, a3).
        Builder* nested = Builder::create();
        appendStep(*nested, first.get());
        appendStep(*nested, second.get());
        stored = builder.initWithTwoActions(nested, action);
    }
    // The count selects the branch for the next step, so it rises only when this step was really
    // stored.
    if (stored) {
        ++builder.count_;
    }
}

// --- Sequence ---

Sequence* Sequence::create() {
    return stage::create<Sequence>();
}

bool Sequence::init() {
    // Two placeholders make an empty builder a complete action that can be run, and give
    // appendStep valid halves to read from the first step on.
    return initWithTwoActions(ExtraAction::create(), ExtraAction::create());
}

Sequence* Sequence::then(stage::FiniteTimeAction* action) {
    appendStep(*this, action);
    return this;
}

Sequence* Sequence::then(std::function<void()> function) {
    return then(stage::CallFunc::create(std::move(function)));
}

Sequence* Sequence::delay(float seconds) {
    return then(stage::DelayTime::create(seconds));
}

// --- Spawn ---

Spawn* Spawn::create() {
    return stage::create<Spawn>();
}

bool Spawn::init() {
    return initWithTwoActions(ExtraAction::create(), ExtraAction::create());
}

Spawn* Spawn::with(stage::FiniteTimeAction* action) {
    appendStep(*this, action);
    return this;
}

Spawn* Spawn::with(std::function<void()> function) {
    return with(stage::CallFunc::create(std::move(function)));
}

Spawn* Spawn::delay(float seconds) {
    return with(stage::DelayTime::create(seconds));
}

// --- RelativeMoveBy ---

RelativeMoveBy* RelativeMoveBy::create(float duration, stage::Vec2 delta) {
    return stage::create<RelativeMoveBy>(duration, delta);
}

bool RelativeMoveBy::init(float duration, stage::Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RelativeMoveBy* RelativeMoveBy::clone() const {
    // Only the settings are copied; the positions belong to a run and are filled in by
    // startWithTarget.
    return create(getDuration(), delta_);
}

RelativeMoveBy* RelativeMoveBy::reverse() const {
    return create(getDuration(), {-delta_.x, -delta_.y});
}

void RelativeMoveBy::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (target) {
        // Both begin at the same point, so the first update sees only movement that happened after
        // the start.
        startPosition_ = previousPosition_ = normalizedPositionOf(*target);
    }
}

void RelativeMoveBy::update(float progress) {
    if (!target_) {
        return;
    }
    // Whatever else moved the node since the last step is carried along.
    const stage::Vec2 current = normalizedPositionOf(*target_);
    startPosition_ = startPosition_ + (current - previousPosition_);
    // With start 0.1 and delta 0.4, progress 0.25 writes 0.2. If something else then moves the
    // node to 0.25, the start shifts by 0.05 to 0.15, and progress 0.5 writes 0.35.
    const stage::Vec2 next = startPosition_ + delta_ * progress;
    target_->setNormalizedPosition(next);
    // Remembering the written value keeps this action's own movement out of the next difference;
    // otherwise it would be counted twice.
    previousPosition_ = next;
}

// --- RelativeMoveTo ---

RelativeMoveTo* RelativeMoveTo::create(float duration, stage::Vec2 position) {
    return stage::create<RelativeMoveTo>(duration, position);
}

bool RelativeMoveTo::init(float duration, stage::Vec2 position) {
    endPosition_ = position;
    // The delta stays zero until the start, because the distance depends on where the target
    // stands then.
    return RelativeMoveBy::init(duration, {});
}

RelativeMoveTo* RelativeMoveTo::clone() const {
    return create(getDuration(), endPosition_);
}

RelativeMoveTo* RelativeMoveTo::reverse() const {
    UX_ASSERT(false);
    return nullptr;
}

void RelativeMoveTo::startWithTarget(stage::Node* target) {
    // The base call must come first, as it records startPosition_: from 0.2 to 0.7 the delta is
    // 0.5. Movement from elsewhere during the run shifts the end point by the same amount, since
    // update adds it to the start.
    RelativeMoveBy::startWithTarget(target);
    if (target) {
        delta_ = endPosition_ - startPosition_;
    }
}

} // namespace ux
