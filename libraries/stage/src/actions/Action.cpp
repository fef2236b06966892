/*
 * Turns frame time into progress: an interval adds up elapsed seconds and passes update a fraction
 * of its duration, while an instant executes once per start.
 */
#include "stage/actions/Action.h"

#include <algorithm>

namespace stage {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void ActionInterval::step(float deltaSeconds) {
    elapsed_ += std::max(0.0f, deltaSeconds);
    stepped_ = true;
    const float duration = getDuration();
    // A zero duration goes straight to 1; 0.5 s into 2 s gives 0.25.
    update(duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
}

void ActionInstant::update(float) {
    if (done_ || !target_) {
        return;
    }
    done_ = true;
    execute();
}

} // namespace stage
