#pragma once

#include "stage/actions/Action.h"

#include <initializer_list>
#include <vector>

namespace stage {

// Two actions held as a pair: the common part of Sequence and Spawn.
template <typename Derived>
class ActionPair : public ActionInterval {
public:
    // Longer lists nest pairs: ((a, b), c) and so on; one action pairs with a
    // wait of no length. Null when the list is empty or holds a null action.
    static Derived* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    static Derived* create(const std::vector<FiniteTimeAction*>& actions);
    static Derived* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return stage::create<Derived>(first, second);
    }
    bool init(FiniteTimeAction* first, FiniteTimeAction* second) {
        return static_cast<Derived*>(this)->initWithTwoActions(first, second);
    }

protected:
    // Retains the new pair and releases the previous one; refused while running.
    bool storePair(FiniteTimeAction* first, FiniteTimeAction* second);

    RefPtr<FiniteTimeAction> actions_[2];
};

// Runs its first action, then its second; lasts as long as both. A long frame
// catches up in order: every step that falls within it runs, instant steps
// exactly once.
class Sequence : public ActionPair<Sequence> {
public:
    // May be called again while the sequence is not running.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    // Runs the first action to its end if it has not ended yet.
    bool finishFirst();

    float split_ = 0;
    int current_ = -1;
    bool finished_ = false;
};

// Runs its two actions at once; lasts as long as the longer one.
class Spawn : public ActionPair<Spawn> {
public:
    // May be called again while the spawn is not running.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    bool finished_[2] = {false, false};
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again until stopped. A cycle that ends within a
// frame starts the next one with the rest of the frame; an action of no
// duration runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float deltaSeconds) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> inner_;
};

// Runs an action on another target, whatever node runs this one. It retains
// that other target, since no manager watches it.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
};

} // namespace stage
