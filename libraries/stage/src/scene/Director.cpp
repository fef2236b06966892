/*
 * Runs the frame loop and owns what a frame needs: scheduler, action manager, event dispatcher,
 * view and current scene. Each full frame runs queued work, then timers and actions, then a
 * pending scene change, then drawing, and last releases pooled objects. Scene changes and shutdown
 * are only requested by their public calls and take effect inside runFrame(), so callbacks don't
 * lose their scene midway. The design metrics computed from the view's frame size drive both the
 * projection and the conversion of touches.
 */
#include "stage/scene/Director.h"

#include "stage/actions/Action.h"
#include "stage/actions/ActionManager.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/platform/View.h"
#include "stage/scene/Scene.h"
#include "stage/scene/TransitionScene.h"
#include "stage/scheduler/Scheduler.h"

#include <algorithm>
#include <chrono>

namespace stage {
namespace {

// Seconds from one mark to the next, for the frame's phase timers.
class PhaseClock {
public:
    // Each call also starts the next phase, so consecutive laps add up to the whole time since
    // construction. The steady clock keeps a change of system time out of the figures.
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point mark_ = std::chrono::steady_clock::now();
};

} // namespace

Director& Director::getInstance() {
    // Allocated once and not deleted, so nodes destroyed during program exit can still reach the
    // managers from their destructors.
    static Director* instance = new Director;
    return *instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    // Actions have no loop of their own: they advance as a scheduler update at system priority.
    // unscheduleAll() in purge() is called on the same scheduler that holds this entry.
    scheduler_->scheduleUpdate([this](float deltaSeconds) { actionManager_->update(deltaSeconds); },
                               actionManager_.get(), Scheduler::SystemPriority);
}

Director::~Director() = default;

Scheduler& Director::getScheduler() {
    return *scheduler_;
}
ActionManager& Director::getActionManager() {
    return *actionManager_;
}
EventDispatcher& Director::getEventDispatcher() {
    return *eventDispatcher_;
}

// --- host and screen adaptation ---

void Director::setView(View* view) {
    view_ = view;
    updateDesignMetrics();
}

View* Director::getView() const {
    return view_.get();
}

Size Director::getFrameSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

void Director::onFrameSizeChanged() {
    updateDesignMetrics();
}

void Director::setDesignResolution(const Size& designSize, ResolutionPolicy policy) {
    // Both sides are later used as divisors in updateDesignMetrics(), so zero or negative sizes
    // must not get in. The previous resolution stays in force.
    if (designSize.width <= 0 || designSize.height <= 0) {
        logAt(LogLevel::Error, "Director: a design resolution of %gx%g is refused",
              designSize.width, designSize.height);
        return;
    }
    designSize_ = designSize;
    policy_ = policy;
    hasDesignResolution_ = true;
    updateDesignMetrics();
}

// Example with an 1800x800 frame and a 600x400 design, so scaleX is 3 and scaleY is 2. ExactFit
// stretches by (3, 2). NoBorder scales both by 3, giving an 1800x1200 viewport at (0, -200) whose
// top and bottom are cut off. FixedHeight scales both by 2 and widens the logical size to 900x400.
void Director::updateDesignMetrics() {
    const Size frame = getFrameSize();
    // Without a usable frame or design size the scale is 1, which keeps convertToDesign() from
    // dividing by zero.
    if (!hasDesignResolution_ || frame.width <= 0 || frame.height <= 0) {
        winSize_ = hasDesignResolution_ ? designSize_ : frame;
        scale_ = {1, 1};
        viewport_ = {Vec2(), frame};
        return;
    }
    const float scaleX = frame.width / designSize_.width;
    const float scaleY = frame.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::ExactFit:
        scale_ = {scaleX, scaleY};
        winSize_ = designSize_;
        break;
    case ResolutionPolicy::NoBorder:
        scale_ = Vec2(1, 1) * std::max(scaleX, scaleY);
        winSize_ = designSize_;
        break;
    case ResolutionPolicy::FixedHeight:
        scale_ = {scaleY, scaleY};
        winSize_ = {frame.width / scaleY, designSize_.height};
        break;
    }
    const Size viewportSize{winSize_.width * scale_.x, winSize_.height * scale_.y};
    viewport_ = {
        Vec2((frame.width - viewportSize.width) / 2, (frame.height - viewportSize.height) / 2),
        viewportSize};
}

Mat4 Director::getProjection() const {
    return Mat4::orthographic(0, winSize_.width, 0, winSize_.height, -1024, 1024);
}

// Frame pixels count down from the top while design points count up from the bottom, hence the
// flip. With NoBorder in an 1800x800 frame and a 600x400 design, pixel (900, 400) becomes (900 /
// 3, (400 + 200) / 3) = (300, 200), the centre of the design.
Vec2 Director::convertToDesign(Vec2 framePixel) const {
    const Size frame = getFrameSize();
    const float fromBottom = frame.height - framePixel.y;
    return {(framePixel.x - viewport_.origin.x) / scale_.x,
            (fromBottom - viewport_.origin.y) / scale_.y};
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "Director::runWithScene: the scene is null");
        return;
    }
    if (runningScene_ || nextScene_) {
        logAt(LogLevel::Warning, "Director::runWithScene: a scene runs already; replacing it");
    }
    // purge() leaves ended_ set, which stops all frames; starting a scene lets them run again.
    ended_ = false;
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logAt(LogLevel::Error, "Director::replaceScene: the scene is null");
        return;
    }
    // Only the last request before the change counts, since a later call overwrites the pending
    // scene.
    nextScene_ = scene;
}

Scene* Director::getRunningScene() const {
    return runningScene_.get();
}

void Director::addSceneGoneHook(std::function<void()> hook) {
    if (hook) {
        sceneGoneHooks_.push_back(std::move(hook));
    }
}

void Director::runSceneGoneHooks() {
    if (Scene::destroyedCount() == scenesSeenGone_) {
        return;
    }
    // Stored before the hooks run, so a scene destroyed by a hook still differs from this count
    // and is noticed next time.
    scenesSeenGone_ = Scene::destroyedCount();
    for (size_t hook = 0; hook < sceneGoneHooks_.size(); ++hook) {
        sceneGoneHooks_[hook]();
    }
}

// Ends a transition, early or not, and hands back the scene it was bringing in. The outgoing scene
// is finished first if the transition hadn't done so, and the incoming one is retained before the
// transition exits.
RefPtr<Scene> Director::retireTransition(TransitionScene* transition) {
    if (!transition->isFinished()) {
        transition->finishOutgoing();
    }
    RefPtr<Scene> incoming = transition->getIncomingScene();
    transition->onExit();
    transition->cleanup();
    return incoming;
}

// For a transition, the scene that really leaves is its incoming one. Exit hooks go only to a
// running scene, but cleanup runs either way so its timers and actions are removed.
void Director::leaveScene(RefPtr<Scene> scene) {
    if (auto* transition = dynamic_cast<TransitionScene*>(scene.get())) {
        scene = retireTransition(transition);
    }
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::switchToNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    RefPtr<Scene> previous = std::move(runningScene_);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());

    if (auto* transition = dynamic_cast<TransitionScene*>(previous.get())) {
        // The normal end of a transition: its incoming scene is already on screen and only needs
        // to hear that the transition finished, not to enter again.
        const bool arrived = transition->isFinished() && next == transition->getIncomingScene();
        previous = retireTransition(transition);
        if (arrived) {
            runningScene_ = std::move(next);
            runningScene_->onEnterTransitionDidFinish();
            return;
        }
        // Cut short: the scene it was bringing in is the one that leaves now.
    }

    // Asking for the scene that already runs must not make it leave.
    if (previous && previous != next) {
        // A transition gets the old scene to show while it runs, so that scene doesn't exit here;
        // finishOutgoing() deals with it later.
        if (nextTransition) {
            nextTransition->setOutgoingScene(previous.get());
        } else {
            leaveScene(previous);
        }
    }
    runningScene_ = std::move(next);
    // After a transition is cut short in favour of its own incoming scene, that scene may be
    // running already and must not enter twice.
    if (!runningScene_->isRunning()) {
        runningScene_->onEnter();
    }
    // A transition still has its effect ahead, so the finish hook waits for the change that
    // follows it.
    if (!nextTransition) {
        runningScene_->onEnterTransitionDidFinish();
    }
}

// --- frame loop ---

void Director::runFrame(float deltaSeconds) {
    if (endRequested_) {
        purge();
        return;
    }
    // inFrame_ turns away a nested call made by a callback of the frame in progress.
    if (ended_ || !animating_ || inFrame_) {
        return;
    }
    inFrame_ = true;
    // Time doesn't run backwards for timers and actions; a negative step counts as zero.
    deltaSeconds = std::max(0.0f, deltaSeconds);
    totalTime_ += deltaSeconds;
    ++frameCount_;

    PhaseClock clock;
    phaseTimes_ = {};
    MainThreadQueue::getInstance().runPending();
    phaseTimes_.queue = clock.lap();
    scheduler_->update(deltaSeconds);
    phaseTimes_.scheduler = clock.lap();
    // Queued work or a timer may have called end() in this very frame; the new scene and the
    // drawing are then skipped and the next call purges.
    if (nextScene_ && !endRequested_) {
        switchToNextScene();
    }
    phaseTimes_.sceneChange = clock.lap();
    if (!endRequested_) {
        if (view_) {
            view_->drawScene(runningScene_.get());
        }
        phaseTimes_.draw = clock.lap();
        eventDispatcher_->dispatchCustomEvent(AfterDrawEvent);
    }
    // Objects released to the pool during the frame live until after drawing. Emptying it can
    // destroy scenes, so the hooks must come afterwards to notice them.
    AutoreleasePool::getInstance().clear();
    runSceneGoneHooks();
    phaseTimes_.afterDraw = clock.lap();
    inFrame_ = false;
}

void Director::end() {
    // Only a flag, because the caller may be a timer or listener that purge() would remove while
    // it runs.
    endRequested_ = true;
}

void Director::purge() {
    endRequested_ = false;
    nextScene_ = nullptr;
    // The scene leaves while the managers still hold its timers, actions and listeners, so its
    // exit hooks can use them. Everything left over is dropped afterwards.
    if (RefPtr<Scene> running = std::move(runningScene_)) {
        leaveScene(running);
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setInputEnabled(true);
    MainThreadQueue::getInstance().clear();
    if (RefPtr<View> view = std::move(view_)) {
        view->end();
    }
    AutoreleasePool::getInstance().clear();
    runSceneGoneHooks();
    // With the view gone the frame size is zero, so the metrics fall back to the design size, if
    // one was set, at scale 1.
    updateDesignMetrics();
    ended_ = true;
}

// --- input ---

void Director::handleTouch(TouchPhase phase, int id, Vec2 framePixel) {
    eventDispatcher_->dispatchTouch(phase, id, convertToDesign(framePixel));
}

void Director::handleKey(KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    eventDispatcher_->dispatchEvent(&event);
}

} // namespace stage
