/*
 * Builds larger actions out of smaller ones by driving their children directly, without handing
 * them to the action manager. Each parent starts its children, turns its own progress into theirs
 * and stops them. Any child update may stop the parent, which clears its target, so the target is
 * checked again before work goes on. Large steps are caught up, so a child that was jumped over
 * still starts and reaches its end.
 */
#include "stage/actions/CompositeActions.h"

#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <algorithm>

namespace stage {
// Folds the list from the left into nested pairs: a, b, c becomes ((a, b), c). A single action is
// paired with a zero delay, because a pair needs two children.
template <typename Derived>
Derived* ActionPair<Derived>::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        logAt(LogLevel::Error, "Sequence or Spawn: the list is empty or holds a null action");
        return nullptr;
    }
    if (actions.size() == 1) {
        return createWithTwoActions(actions.front(), stage::create<DelayTime>(0.0f));
    }
    Derived* result = createWithTwoActions(actions[0], actions[1]);
    for (size_t i = 2; i < actions.size(); ++i) {
        result = createWithTwoActions(result, actions[i]);
    }
    return result;
}

template <typename Derived>
bool ActionPair<Derived>::storePair(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        logAt(LogLevel::Error, "Sequence or Spawn: a null action");
        return false;
    }
    // Swapping the children of a running pair would leave the old ones started and never stopped.
    if (getTarget()) {
        logAt(LogLevel::Error, "Sequence or Spawn: cannot change a running action");
        return false;
    }
    actions_[0] = first;
    actions_[1] = second;
    return true;
}

template class ActionPair<Sequence>;
template class ActionPair<Spawn>;

// --- Sequence ---

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!storePair(first, second)) {
        return false;
    }
    const float total = first->getDuration() + second->getDuration();
    // The share of the total that belongs to the first action: 1 s followed by 3 s gives 0.25.
    // With no total it is 0, so the first update goes directly to the second action, after
    // finishFirst has run the first.
    split_ = total > 0 ? first->getDuration() / total : 0;
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    finished_ = false;
}

void Sequence::stop() {
    // At most one child runs at a time. The second is not stopped when it completes, so that
    // happens here too.
    if (current_ >= 0 && actions_[current_]->getTarget()) {
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// Brings the first action to its end before the second begins, starting it if a large step passed
// over it entirely. Returns false when its last update stopped the sequence; stop has then dealt
// with the child, and the second must not start.
bool Sequence::finishFirst() {
    FiniteTimeAction* first = actions_[0].get();
    if (current_ < 0) {
        first->startWithTarget(target_);
        current_ = 0;
    }
    first->update(1);
    if (!target_) {
        return false;
    }
    first->stop();
    return true;
}

void Sequence::update(float progress) {
    if (finished_ || !target_ || !actions_[0]) {
        return;
    }
    progress = std::clamp(progress, 0.0f, 1.0f);
    const int found = progress < split_ ? 0 : 1;
    // Progress that falls back below the split is ignored: once the second action has begun, the
    // first is not resumed.
    if (found < current_) {
        return;
    }
    // Maps the total progress to the child's own. With a split of 0.25, progress 0.125 is 0.5 of
    // the first action and 0.625 is 0.5 of the second. A split of 1 means the second has no
    // duration; it goes straight to 1, which also avoids dividing by zero.
    const float local = found == 0   ? progress / split_
                        : split_ < 1 ? (progress - split_) / (1 - split_)
                                     : 1.0f;
    if (found == 1 && current_ < 1 && !finishFirst()) {
        return;
    }
    FiniteTimeAction* action = actions_[found].get();
    if (current_ != found) {
        action->startWithTarget(target_);
        current_ = found;
    }
    action->update(local);
    // Later updates at full progress must not run the second action's end again.
    if (target_ && found == 1 && local >= 1) {
        finished_ = true;
    }
}

// --- Spawn ---

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!storePair(first, second)) {
        return false;
    }
    // Lasts as long as the longer child; the shorter one ends early.
    return initWithDuration(std::max(first->getDuration(), second->getDuration()));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (int i = 0; i < 2; ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (int i = 0; i < 2; ++i) {
        if (!finished_[i] && actions_[i]->getTarget()) {
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    // Children share seconds, not fractions. With children of 1 s and 2 s, progress 0.25 is 0.5 s:
    // the first is at 0.5, the second at 0.25. At progress 0.5 the first is done and is stopped
    // while the second continues.
    const float now = std::clamp(progress, 0.0f, 1.0f) * getDuration();
    for (int i = 0; i < 2; ++i) {
        // Checked for each child, as the first one's update may have stopped the spawn.
        if (!target_) {
            return;
        }
        if (finished_[i]) {
            continue;
        }
        const float duration = actions_[i]->getDuration();
        const float local = duration > 0 ? std::min(1.0f, now / duration) : 1.0f;
        actions_[i]->update(local);
        if (target_ && local >= 1) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return stage::create<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) {
        logAt(LogLevel::Error, "Repeat: a null action or no repeats");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) {
        inner_->stop();
        innerRunning_ = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    // Progress counted in cycles: with 3 repeats, 0.5 gives 1.5, so the loop completes the first
    // cycle and leaves the second halfway. One large step can complete several cycles.
    const float cycles = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(times_);
    while (target_ && completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        if (cycles < static_cast<float>(completed_ + 1)) {
            inner_->update(cycles - static_cast<float>(completed_));
            return;
        }
        inner_->update(1);
        // If the update stopped the repeat, stop has already ended the inner action, and the cycle
        // is not counted.
        if (!target_) {
            return;
        }
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return stage::create<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        logAt(LogLevel::Error, "RepeatForever: a null action");
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

// Passes on seconds rather than progress, since there is no total to take a fraction of. Time past
// the end of a cycle carries into the next: a 1 s action at 1.25 s restarts with 0.25 s elapsed,
// which keeps long loops from drifting.
void RepeatForever::step(float deltaSeconds) {
    inner_->step(deltaSeconds);
    while (target_ && inner_->isDone()) {
        const float overflow = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A cycle of no duration runs once per frame, not forever.
        if (inner_->getDuration() <= 0 || overflow <= 0) {
            return;
        }
        inner_->step(overflow);
    }
}

// --- TargetedAction ---

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return stage::create<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        logAt(LogLevel::Error, "TargetedAction: a null target or action");
        return false;
    }
    forcedTarget_ = target;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action works on its own node, while the manager files this one under the node it
    // was added to; pausing or removing by target goes by the latter.
    inner_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float progress) {
    if (target_ && inner_->getTarget()) {
        inner_->update(progress);
    }
}

} // namespace stage
