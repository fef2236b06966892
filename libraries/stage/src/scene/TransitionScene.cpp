/*
 * Shows two scenes at once for a set time, then hands the incoming one to the director. Entering
 * turns input off and starts the clock. Updates add to the elapsed time, and once the duration is
 * reached the outgoing scene is torn down before the replacement is requested. Leaving turns input
 * on again.
 */
#include "stage/scene/TransitionScene.h"

#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scene/Director.h"
#include "stage/scheduler/Scheduler.h"

#include <algorithm>

namespace stage {
TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    return stage::create<TransitionScene>(duration, incoming);
}

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) {
        logAt(LogLevel::Error, "TransitionScene: no incoming scene");
        return false;
    }
    // A negative or NaN duration becomes 0, so the first update ends the transition.
    duration_ = std::max(0.0f, duration);
    incoming_ = incoming;
    return true;
}

TransitionScene::~TransitionScene() = default;

float TransitionScene::getProgress() const {
    // A duration of 0 counts as complete and avoids the division; 0.5 s of 2 s gives 0.25.
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

void TransitionScene::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The outgoing scene is visited first and the transition's own content last.
    if (outgoing_) {
        outgoing_->visit(renderer, parentTransform, parentFlags);
    }
    incoming_->visit(renderer, parentTransform, parentFlags);
    Scene::visit(renderer, parentTransform, parentFlags);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance().getEventDispatcher().setInputEnabled(false);
    if (outgoing_) {
        outgoing_->onExitTransitionDidStart();
    }
    incoming_->onEnter();
    elapsed_ = 0;
    finished_ = false;
    scheduleUpdate(Scheduler::SystemPriority + 1);
}

void TransitionScene::update(float deltaSeconds) {
    elapsed_ += deltaSeconds;
    if (!finished_ && elapsed_ >= duration_) {
        finishOutgoing();
        Director::getInstance().replaceScene(incoming_.get());
    }
}

void TransitionScene::finishOutgoing() {
    finished_ = true;
    unscheduleUpdate();
    if (outgoing_) {
        // The local reference keeps the scene alive until both calls are done.
        RefPtr<Scene> outgoing = std::move(outgoing_);
        outgoing->onExit();
        outgoing->cleanup();
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance().getEventDispatcher().setInputEnabled(true);
}

} // namespace stage
