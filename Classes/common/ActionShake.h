#pragma once

// Shakes a node by a random offset that keeps full strength for the first
// half of the shake and fades out over the second. The offset is applied
// around the position the node had when the shake started (its rest place,
// (0, 0) in its parent where the table uses it), and that position is given
// back when the shake ends or is stopped; nothing else of the node is
// touched. A node has at most one shake: a new one takes over from the one
// under way, which ends at once, and the rest place stays the first one's.

#include "stage/actions/Action.h"
#include "stage/math/Geometry.h"

namespace kartoval {

class ActionShake : public stage::ActionInterval {
public:
    // 0.8 s, speed 6, magnitude 4 points.
    static ActionShake* create();
    static ActionShake* create(float duration, float speed, float magnitude);
    bool init(float duration, float speed, float magnitude);
    ~ActionShake() override;

    void startWithTarget(stage::Node* target) override;
    void update(float progress) override;
    void stop() override;
    bool isDone() const override;

    // Two-dimensional value noise with bilinear interpolation, in [-1, 1]
    // at the lattice points.
    static float noise(float x, float y);
    // The strength of the shake at a progress of 0 to 1.
    static float strength(float progress, float magnitude);

private:
    void releaseTarget();

    float duration_ = 0;
    float speed_ = 0;
    float magnitude_ = 0;
    float elapsed_ = 0;
    stage::Node* shaken_ = nullptr;
    stage::Vec2 restPosition_;
    bool superseded_ = false;
};

} // namespace kartoval
