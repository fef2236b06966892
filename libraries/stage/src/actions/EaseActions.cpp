/*
 * Bends the timing of another action: a curve turns the progress into a new value, and the inner
 * action's update is called with it. The wrapper takes its duration from the inner action and
 * starts and stops it along with itself. Curves may leave the range 0 to 1 on the way, so the
 * inner action must cope with that. A successful init has to come first, as the later calls use
 * inner_ without a null check.
 */
#include "stage/actions/EaseActions.h"

#include "stage/base/Log.h"

#include <cmath>
#include <numbers>

namespace stage {
namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

float elasticOut(float progress, float period) {
    const float shift = period / 4;
    return std::pow(2.0f, -10 * progress) * std::sin((progress - shift) * twoPi / period) + 1;
}

} // namespace

bool EaseAction::initWithAction(FiniteTimeAction* action) {
    if (!action) {
        logAt(LogLevel::Error, "EaseAction: a null action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void EaseAction::update(float progress) {
    if (target_) {
        inner_->update(ease(progress));
    }
}

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) {
    return stage::create<EaseIn>(action, rate);
}

bool EaseIn::init(FiniteTimeAction* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

float EaseIn::ease(float progress) const {
    return std::pow(progress, rate_);
}

EaseBackIn* EaseBackIn::create(FiniteTimeAction* action) {
    return stage::create<EaseBackIn>(action);
}

// Pulls back before it goes forward: 0.5 gives about -0.088, and the result stays below 0 until
// progress nears 0.63.
float EaseBackIn::ease(float progress) const {
    constexpr float overshoot = 1.70158f;
    return progress * progress * ((overshoot + 1) * progress - overshoot);
}

EaseElasticOut* EaseElasticOut::create(FiniteTimeAction* action, float period) {
    return stage::create<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(FiniteTimeAction* action, float period) {
    // Zero, negative and NaN periods all become 0.3, because the curve divides by the period.
    period_ = period > 0 ? period : 0.3f;
    return initWithAction(action);
}

float EaseElasticOut::ease(float progress) const {
    if (progress <= 0 || progress >= 1) {
        return progress;
    }
    return elasticOut(progress, period_);
}

EaseElasticInOut* EaseElasticInOut::create(FiniteTimeAction* action, float period) {
    return stage::create<EaseElasticInOut>(action, period);
}

bool EaseElasticInOut::init(FiniteTimeAction* action, float period) {
    period_ = period > 0 ? period : 0.3f;
    return initWithAction(action);
}

float EaseElasticInOut::ease(float progress) const {
    if (progress <= 0 || progress >= 1) {
        return progress;
    }
    // The first half is the second half turned round.
    const float doubled = progress * 2;
    // Progress 0.25 and 0.75 both use elasticOut(0.5), so their results add up to 1; the halves
    // meet at 0.5.
    if (doubled < 1) {
        return (1 - elasticOut(1 - doubled, period_)) / 2;
    }
    return (1 + elasticOut(doubled - 1, period_)) / 2;
}

} // namespace stage
