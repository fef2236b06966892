/*
 * Moves a node around its rest position by noise offsets and puts it back at the end. A shared map
 * holds the shake running on each node. startWithTarget uses it to take over the rest position
 * from an earlier shake and to mark that one superseded, after which its update and stop leave the
 * node alone. stop and the destructor both give up the map entry.
 */
#include "common/ActionShake.h"

#include "stage/base/Random.h"
#include "stage/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace kartoval {
namespace {

// The shake under way on each node.
std::map<const stage::Node*, ActionShake*>& shakes() {
    // The keys are plain pointers and the map keeps neither nodes nor shakes alive, so every shake
    // has to take its entry out through releaseTarget.
    static std::map<const stage::Node*, ActionShake*> running;
    return running;
}

float lattice(int32_t i, int32_t j) {
    // Wrap-around 32-bit arithmetic, done unsigned so it is defined.
    uint32_t n = static_cast<uint32_t>(i) + 57u * static_cast<uint32_t>(j);
    n = n ^ (n << 13);
    // The mask leaves 31 bits, so dividing by 2^30 gives 0 to 2 and the result lies between -1 and
    // 1.
    const uint32_t mixed = (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - static_cast<float>(mixed) / 1073741824.0f;
}

float lerp(float p, float q, float t) {
    return p + (q - p) * t;
}

} // namespace

ActionShake* ActionShake::create() {
    return create(0.8f, 6, 4);
}

ActionShake* ActionShake::create(float duration, float speed, float magnitude) {
    return stage::create<ActionShake>(duration, speed, magnitude);
}

bool ActionShake::init(float duration, float speed, float magnitude) {
    duration_ = duration;
    speed_ = speed;
    magnitude_ = magnitude;
    elapsed_ = 0;
    return ActionInterval::initWithDuration(duration);
}

ActionShake::~ActionShake() {
    releaseTarget();
}

void ActionShake::startWithTarget(stage::Node* target) {
    ActionInterval::startWithTarget(target);
    elapsed_ = 0;
    superseded_ = false;
    shaken_ = target;
    restPosition_ = target ? target->getPosition() : stage::Vec2{};
    if (!target) {
        return;
    }
    auto [entry, added] = shakes().try_emplace(target, this);
    // With a rest place of (0, 0) and the node displaced to (3, -2), the position read above would
    // be (3, -2); copying the earlier shake's value keeps (0, 0). Clearing its shaken_ makes its
    // later releaseTarget return early.
    if (!added && entry->second != this) {
        // The node is off its rest place while the other shakes; keep that place.
        restPosition_ = entry->second->restPosition_;
        entry->second->superseded_ = true;
        entry->second->shaken_ = nullptr;
        entry->second = this;
    }
}

float ActionShake::strength(float progress, float magnitude) {
    // With magnitude 4 this gives 4 up to progress 0.5, 2 at 0.75 and 0 at 1.
    return (1.0f - std::clamp(2 * progress - 1, 0.0f, 1.0f)) * magnitude;
}

void ActionShake::update(float progress) {
    // Each update draws a new start, so successive offsets jump instead of following one path. The
    // draw comes before the check below, so a superseded shake still advances the shared random
    // engine.
    const float start =
        static_cast<float>(stage::randomEngine()()) / 4294967296.0f * 2000.0f - 1000.0f;
    if (!target_ || superseded_) {
        return;
    }
    elapsed_ = progress * duration_;
    const float c = start + progress * speed_;
    const float f = strength(progress, magnitude_);
    target_->setPosition(restPosition_ +
                         stage::Vec2{(2 * noise(c, 0) - 1) * f, (2 * noise(0, c) - 1) * f});
    if (progress >= 1) {
        elapsed_ = 0;
        target_->setPosition(restPosition_);
    }
}

void ActionShake::stop() {
    // A superseded shake must not move the node, which the newer shake is now placing.
    if (target_ && !superseded_) {
        target_->setPosition(restPosition_);
    }
    releaseTarget();
    ActionInterval::stop();
}

bool ActionShake::isDone() const {
    return superseded_ || ActionInterval::isDone();
}

void ActionShake::releaseTarget() {
    if (!shaken_) {
        return;
    }
    auto entry = shakes().find(shaken_);
    if (entry != shakes().end() && entry->second == this) {
        shakes().erase(entry);
    }
    shaken_ = nullptr;
}

float ActionShake::noise(float x, float y) {
    const auto ix = static_cast<int32_t>(x);
    const auto iy = static_cast<int32_t>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // Blends along x on two neighbouring rows, then between the rows along y. For noise(2.25, 0)
    // fy is 0, so the result is 0.75 of lattice(2, 0) plus 0.25 of lattice(3, 0).
    const float a = lerp(lattice(ix, iy), lattice(ix + 1, iy), fx);
    const float b = lerp(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), fx);
    return lerp(a, b, fy);
}

} // namespace kartoval
