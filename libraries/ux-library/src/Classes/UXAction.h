#pragma once

// Actions the platform layer lacks. `ux::Sequence` and `ux::Spawn` are
// builders that start empty and grow one step per call, so code can build a
// chain of transitions and callbacks in a loop. `ux::RelativeMoveBy` and
// `ux::RelativeMoveTo` move a node in normalised position (a fraction of its
// parent's content size), and carry along whatever else moves the node
// meanwhile, so two relative moves on one node add up. Main thread only.

#include "stage/actions/CompositeActions.h"
#include "stage/math/Geometry.h"

#include <cstdint>
#include <functional>

namespace ux {

// Runs its steps one after another; lasts as long as all of them.
// Steps are appended before it runs.
class Sequence : public stage::Sequence {
public:
    static Sequence* create();
    bool init();

    Sequence* then(stage::FiniteTimeAction* action);
    Sequence* then(std::function<void()> function);
    Sequence* delay(float seconds);

private:
    template <typename Builder>
    friend void appendStep(Builder& builder, stage::FiniteTimeAction* action);

    int32_t count_ = 0;
};

// Runs its steps all at once; lasts as long as the longest. A function
// step runs when the spawn starts.
class Spawn : public stage::Spawn {
public:
    static Spawn* create();
    bool init();

    Spawn* with(stage::FiniteTimeAction* action);
    Spawn* with(std::function<void()> function);
    Spawn* delay(float seconds);

private:
    template <typename Builder>
    friend void appendStep(Builder& builder, stage::FiniteTimeAction* action);

    int32_t count_ = 0;
};

// Moves its target by `delta` normalised units over `duration` seconds.
class RelativeMoveBy : public stage::ActionInterval {
public:
    static RelativeMoveBy* create(float duration, stage::Vec2 delta);
    bool init(float duration, stage::Vec2 delta);

    RelativeMoveBy* clone() const;
    RelativeMoveBy* reverse() const;

    void startWithTarget(stage::Node* target) override;
    void update(float progress) override;

protected:
    stage::Vec2 delta_;
    stage::Vec2 startPosition_;
    stage::Vec2 previousPosition_;
};

// Moves its target to the normalised `position` over `duration` seconds;
// the distance is fixed when it starts.
class RelativeMoveTo : public RelativeMoveBy {
public:
    static RelativeMoveTo* create(float duration, stage::Vec2 position);
    bool init(float duration, stage::Vec2 position);

    RelativeMoveTo* clone() const;
    // A move to a place has no reverse: logged, null.
    RelativeMoveTo* reverse() const;

    void startWithTarget(stage::Node* target) override;

private:
    stage::Vec2 endPosition_;
};

} // namespace ux
