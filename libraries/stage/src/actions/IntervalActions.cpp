/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over time. Each init
 * stores the goal and the duration, startWithTarget reads the node's state at that moment, and
 * update computes the new value from the start and the progress. Start must therefore run before
 * update, and a second start begins from wherever the node is by then. Progress may lie outside 0
 * to 1 when an ease drives the action.
 */
#include "stage/actions/IntervalActions.h"

#include "stage/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

float lerp(float from, float to, float progress) {
    return from + (to - from) * progress;
}

// The clamp matters when an ease overshoots: converting a float outside the byte's range is
// undefined behaviour. The fraction is cut off, not rounded, so halfway from 0 to 255 gives 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float progress) {
    return static_cast<uint8_t>(std::clamp(lerp(from, to, progress), 0.0f, 255.0f));
}

} // namespace

DelayTime* DelayTime::create(float seconds) {
    return stage::create<DelayTime>(seconds);
}

// --- moves ---

MoveBy* MoveBy::create(float seconds, Vec2 delta) {
    return stage::create<MoveBy>(seconds, delta);
}

bool MoveBy::init(float seconds, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

// Adds its motion to whatever else moves the node. Say x starts at 0 with a delta of 100: at
// progress 0.5 the node is put at 50. If other code then shifts it to 55, the next step raises the
// start to 5, and progress 1 ends at 105. Two moves can thus run on one node together.
void MoveBy::update(float progress) {
    if (!target_) {
        return;
    }
    // Whatever moved the node since the last step moves the start with it.
    startPosition_ += target_->getPosition() - previousPosition_;
    const Vec2 position = startPosition_ + delta_ * progress;
    target_->setPosition(position);
    // Must hold exactly what was set here, or the next step would take this action's own motion
    // for an outside shift.
    previousPosition_ = position;
}

MoveTo* MoveTo::create(float seconds, Vec2 position) {
    return stage::create<MoveTo>(seconds, position);
}

bool MoveTo::init(float seconds, Vec2 position) {
    endPosition_ = position;
    return initWithDuration(seconds);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only now, since it depends on where the node stands at the start. From
    // 30 to an end of 100 the delta is 70.
    delta_ = endPosition_ - target->getPosition();
}

// --- scales ---

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return stage::create<ScaleTo>(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return stage::create<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    end_ = {scaleX, scaleY};
    return initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
}

void ScaleTo::update(float progress) {
    if (target_) {
        target_->setScaleX(lerp(start_.x, end_.x, progress));
        target_->setScaleY(lerp(start_.y, end_.y, progress));
    }
}

ScaleBy* ScaleBy::create(float seconds, float factor) {
    return stage::create<ScaleBy>(seconds, factor, factor);
}

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    return stage::create<ScaleBy>(seconds, factorX, factorY);
}

bool ScaleBy::init(float seconds, float factorX, float factorY) {
    factor_ = {factorX, factorY};
    return initWithDuration(seconds);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The goal is worked out again at each start, so repeated runs compound: a scale of 2 with
    // factor 1.5 ends at 3, and a second run ends at 4.5.
    end_ = {start_.x * factor_.x, start_.y * factor_.y};
}

// --- rotations ---

RotateTo* RotateTo::create(float seconds, float degrees) {
    return stage::create<RotateTo>(seconds, degrees);
}

bool RotateTo::init(float seconds, float degrees) {
    end_ = degrees;
    return initWithDuration(seconds);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node ends at 370, the same direction as 10. The remainder lies between -360 and 360, so
    // one correction is enough. A difference of exactly 180 either way keeps its sign.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180) {
        delta_ -= 360;
    } else if (delta_ < -180) {
        delta_ += 360;
    }
}

void RotateTo::update(float progress) {
    if (target_) {
        target_->setRotation(start_ + delta_ * progress);
    }
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    return stage::create<RotateBy>(seconds, degrees);
}

bool RotateBy::init(float seconds, float degrees) {
    delta_ = degrees;
    return initWithDuration(seconds);
}

// Unlike RotateTo, the delta is used as given, so 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress) {
    if (target_) {
        target_->setRotation(start_ + delta_ * progress);
    }
}

// --- opacity and colour ---

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    return stage::create<FadeTo>(seconds, opacity);
}

bool FadeTo::init(float seconds, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_) {
        target_->setOpacity(lerpByte(start_, end_, progress));
    }
}

// Starts from the opacity the node has, not from 0, so a node that is already opaque shows no
// change.
FadeIn* FadeIn::create(float seconds) {
    return stage::create<FadeIn>(seconds, uint8_t{255});
}

FadeOut* FadeOut::create(float seconds) {
    return stage::create<FadeOut>(seconds, uint8_t{0});
}

TintTo* TintTo::create(float seconds, Color3B color) {
    return stage::create<TintTo>(seconds, color);
}

bool TintTo::init(float seconds, Color3B color) {
    end_ = color;
    return initWithDuration(seconds);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (target_) {
        target_->setColor({lerpByte(start_.r, end_.r, progress),
                           lerpByte(start_.g, end_.g, progress),
                           lerpByte(start_.b, end_.b, progress)});
    }
}

// --- blink ---

Blink* Blink::create(float seconds, int times) {
    return stage::create<Blink>(seconds, times);
}

bool Blink::init(float seconds, int times) {
    // At least one blink, as update divides by this count.
    times_ = std::max(1, times);
    return initWithDuration(seconds);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisibility_ = target->isVisible();
}

// Each slice is hidden in its first half and visible in its second. With two blinks a slice is
// 0.5: hidden up to 0.25, visible until 0.5, then the same again. The end restores the visibility
// found at the start, so a node that was hidden ends hidden.
void Blink::update(float progress) {
    if (!target_) {
        return;
    }
    if (progress >= 1) {
        target_->setVisible(originalVisibility_);
        return;
    }
    const float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(progress, slice) > slice / 2);
}

} // namespace stage
