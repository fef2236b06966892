#pragma once

#include "stage/base/Ref.h"

namespace stage {

class Node;

// Something that changes a node over time, stepped once per frame by the
// action manager. An action runs on one target at a time; once it has
// finished or been stopped it can be run again (it starts afresh). The
// action does not retain its target: a target that is destroyed stops its
// actions first.
class Action : public Ref {
public:
    static constexpr int InvalidTag = -1;

    // Starts (or restarts) on the target.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Detaches from the target without touching it.
    virtual void stop() { target_ = nullptr; }
    // Advances by `deltaSeconds`.
    virtual void step(float deltaSeconds) = 0;
    virtual bool isDone() const = 0;

    // The target while running; null before the start and after the stop.
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = InvalidTag;
};

// An action with a known duration, driven by its progress.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Puts the target in the state of `progress` (0 at the start, 1 at the
    // end; easing may go beyond both).
    virtual void update(float progress) = 0;

protected:
    void setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }

private:
    float duration_ = 0;
};

// An action that lasts `duration` seconds. Its first step counts the whole
// frame: the action existed before that frame's time ran.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step(float deltaSeconds) override;
    bool isDone() const override { return stepped_ && elapsed_ >= getDuration(); }
    // Seconds run since the start.
    float getElapsed() const { return elapsed_; }

private:
    float elapsed_ = 0;
    bool stepped_ = false;
};

// An action that happens at once, exactly once per run.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float deltaSeconds) override;
    bool isDone() const override { return done_; }
    void update(float progress) final;

protected:
    // What the action does, on its target.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace stage
