#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"
#include "stage/math/Matrix.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TransitionScene;
class View;
enum class KeyCode : int;
enum class TouchPhase;

// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    // Both axes stretched to the frame; the window is the design size.
    ExactFit = 0,
    // One scale, the larger of the two: the design size covers the frame and
    // the overflow is cut off; the window is the design size.
    NoBorder = 1,
    // The design height fills the frame height; the window width follows the
    // frame's aspect ratio.
    FixedHeight = 2,
};

// Wall-clock time of the phases of one frame, in seconds (see runFrame).
struct FramePhaseTimes {
    double queue = 0;       // 1. the main-thread queue
    double scheduler = 0;   // 2. actions, per-frame updates and timers
    double sceneChange = 0; // 3. a requested scene becoming the running one
    double draw = 0;        // 4. the view's drawScene
    double afterDraw = 0;   // 5. and 6. the after-draw event and the pool
    // Everything but the view's drawing: what the app itself did this frame.
    double work() const { return queue + scheduler + sceneChange + afterDraw; }
    double total() const { return work() + draw; }
};

// Runs the scenes, the frame loop, the scheduler, the actions and the events.
// Main thread only.
//
// One frame (`runFrame`), in order:
//   1. the main-thread queue runs what was posted before the frame;
//   2. the scheduler: the action manager steps every action, then the
//      per-frame updates run by priority, then the timers;
//   3. a scene requested with runWithScene or replaceScene becomes the
//      running scene (exit and enter hooks);
//   4. the view draws the running scene;
//   5. the after-draw event is dispatched;
//   6. the autorelease pool is drained;
//   7. when a scene was destroyed in the frame, the scene-gone hooks run.
class Director {
public:
    // Name of the custom event dispatched after every drawn frame.
    static constexpr const char* AfterDrawEvent = "director_after_draw";

    static Director& getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- host ---
    void setView(View* view);
    View* getView() const;
    Size getFrameSize() const;
    // The frame changed size: the window size and the viewport follow.
    void onFrameSizeChanged();

    // --- screen adaptation ---
    void setDesignResolution(const Size& designSize, ResolutionPolicy policy);
    Size getDesignResolution() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The window in design points.
    Size getWinSize() const { return winSize_; }
    // Where the window lies in the frame, in pixels (origin at the lower
    // left); larger than the frame under the no-border policy.
    Rect getViewport() const { return viewport_; }
    // The projection that maps the window's design points to the viewport.
    Mat4 getProjection() const;
    // Frame pixels (origin at the top left, y down, as windows report them)
    // to design points.
    Vec2 convertToDesign(Vec2 framePixel) const;
    // The scale of the resources in use (1 for 1x art, 2 for 2x art, ...).
    void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // --- scenes ---
    // The scene runs from the next frame on. The director retains it.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame. The replaced scene gets
    // its exit hooks and cleanup and is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    // Runs at the end of every frame in which a scene was destroyed, after the
    // autorelease pool, so that what only that scene held is gone (the
    // texture cache drops the textures nothing holds any more).
    void addSceneGoneHook(std::function<void()> hook);

    // --- frame loop ---
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // A stopped frame loop runs no frames until it is started again.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame of `deltaSeconds` on the virtual clock (see above). Does
    // nothing while the loop is stopped or after the director has ended.
    void runFrame(float deltaSeconds);
    // Seconds of virtual time run so far.
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frameCount_; }
    // The phases of the last frame that ran.
    const FramePhaseTimes& getLastFramePhaseTimes() const { return phaseTimes_; }
    // Ends the director at the start of the next frame: the scenes exit and
    // are released, every action, schedule and listener is dropped, the view
    // is ended and released. A later runWithScene starts afresh.
    void end();
    bool isEndRequested() const { return endRequested_; }
    bool hasEnded() const { return ended_; }

    // --- input from the host, in frame pixels ---
    void handleTouch(TouchPhase phase, int id, Vec2 framePixel);
    void handleKey(KeyCode code, bool pressed);

    Scheduler& getScheduler();
    ActionManager& getActionManager();
    EventDispatcher& getEventDispatcher();

private:
    Director();
    // Never destroyed: nodes that outlive main still reach it.
    ~Director();

    void updateDesignMetrics();
    void switchToNextScene();
    // A transition that leaves hands back the scene it was bringing in (entered).
    static RefPtr<Scene> retireTransition(TransitionScene* transition);
    static void leaveScene(RefPtr<Scene> scene);
    void purge();
    void runSceneGoneHooks();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    RefPtr<View> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;

    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    bool hasDesignResolution_ = false;
    Size winSize_;
    Vec2 scale_{1, 1};
    Rect viewport_;
    float contentScaleFactor_ = 1;

    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool inFrame_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    double totalTime_ = 0;
    uint64_t frameCount_ = 0;
    FramePhaseTimes phaseTimes_;
    std::vector<std::function<void()>> sceneGoneHooks_;
    uint64_t scenesSeenGone_ = 0;
};

} // namespace stage
