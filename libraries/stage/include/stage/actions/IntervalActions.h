#pragma once

#include "stage/actions/Action.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"

#include <cstdint>

namespace stage {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
};

// Moves the target by a distance. Moves made by others meanwhile are kept:
// two moves on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    bool init(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 delta_;

private:
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

// Moves the target to a position (the distance is fixed when it starts).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float seconds, Vec2 position);
    bool init(float seconds, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    Vec2 endPosition_;
};

// Scales the target to a scale on each axis.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 start_;
    Vec2 end_;
};

// Multiplies the target's scale on each axis.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float factor);
    static ScaleBy* create(float seconds, float factorX, float factorY);
    bool init(float seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    Vec2 factor_{1, 1};
};

// Turns the target to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

// Turns the target by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

// Fades the target's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    bool init(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
};

// Fades to transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
};

// Tints the target's colour to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float seconds, Color3B color);
    bool init(float seconds, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Color3B end_;
    Color3B start_;
};

// Switches the target's visibility `times` times on and off; it ends with the
// visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float seconds, int times);
    bool init(float seconds, int times);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    int times_ = 1;
    bool originalVisibility_ = true;
};

} // namespace stage
