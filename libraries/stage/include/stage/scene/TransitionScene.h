#pragma once

#include "stage/scene/Scene.h"

namespace stage {

// A scene that runs between two scenes for a given time. It is the seam for
// the visual transitions: the base class does the bookkeeping and visits the
// outgoing scene, then the incoming one; subclasses draw something better.
//
// Hooks, when the director switches to the transition: the outgoing scene
// gets onExitTransitionDidStart, the incoming scene onEnter. When the time is
// over (on the first frame at or after it): the outgoing scene gets onExit and
// cleanup, the director switches to the incoming scene, which then gets
// onEnterTransitionDidFinish. Touch and keyboard input are not delivered while
// a transition runs.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming);
    bool init(float duration, Scene* incoming);
    ~TransitionScene() override;

    Scene* getIncomingScene() const { return incoming_.get(); }
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    float getDuration() const { return duration_; }
    // From 0 at the start to 1 at the end.
    float getProgress() const;

    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void update(float deltaSeconds) override;

private:
    friend class Director;
    void setOutgoingScene(Scene* outgoing) { outgoing_ = outgoing; }
    bool isFinished() const { return finished_; }
    // The outgoing scene exits and is released.
    void finishOutgoing();

    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
};

} // namespace stage
