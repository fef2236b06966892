#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Runs an action along an easing curve of its progress.
class EaseAction : public ActionInterval {
public:
    bool initWithAction(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    // The eased progress for a linear `progress` from 0 to 1.
    virtual float ease(float progress) const = 0;

private:
    RefPtr<FiniteTimeAction> inner_;
};

// progress ^ rate: slow start.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    bool init(FiniteTimeAction* action, float rate);
    float ease(float progress) const override;

private:
    float rate_ = 1;
};

// Backs off a little before going forward.
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action) { return initWithAction(action); }
    float ease(float progress) const override;
};

// Overshoots and settles like a spring, with the given period.
class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(FiniteTimeAction* action, float period = 0.3f);
    bool init(FiniteTimeAction* action, float period);
    float ease(float progress) const override;

private:
    float period_ = 0.3f;
};

// Springs in and out, with the given period.
class EaseElasticInOut : public EaseAction {
public:
    static EaseElasticInOut* create(FiniteTimeAction* action, float period = 0.3f);
    bool init(FiniteTimeAction* action, float period);
    float ease(float progress) const override;

private:
    float period_ = 0.3f;
};

} // namespace stage
