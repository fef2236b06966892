/*
 * Pins down what the director does within one frame and how scenes take over from one another. The
 * helper types write to a shared journal whenever the director calls them, so a test can compare
 * the exact order of events. Scene changes and the end of the director are only requested by a
 * call; they take effect in the next runFrame, which is why each test runs frames before checking.
 * Other tests cover the mapping between frame pixels and design points, and the blocking of input
 * during transitions.
 */
#include "StageFixture.h"
#include "stage/actions/InstantActions.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/TransitionScene.h"
#include "stage/scheduler/Scheduler.h"

#include <gtest/gtest.h>

namespace {

using stagetest::Journal;
using stagetest::StageTest;
using Names = std::vector<std::string>;

class JournalView : public stage::View {
public:
    // The journal is assigned after creation because init takes no arguments; drawing before that
    // would dereference null. The view is autoreleased, so it has to be handed to the director
    // before the pool is next cleared.
    static JournalView* make(Journal* journal) {
        auto* view = stage::create<JournalView>();
        view->journal = journal;
        return view;
    }
    bool init() { return true; }
    stage::Size getFrameSize() const override { return {480, 320}; }
    void drawScene(stage::Scene* scene) override {
        // A missing scene is journaled as well, which makes a draw without a scene visible instead
        // of crashing on its name.
        journal->add(scene ? "draw " + scene->getName() : "draw nothing");
    }
    void end() override { journal->add("view ended"); }
    Journal* journal = nullptr;
};

// Its update runs only after scheduleUpdate has been called on it, and the journal has to be set
// before the next frame.
class Updating : public stage::Node {
public:
    void update(float) override { journal->add("update"); }
    Journal* journal = nullptr;
};

// Autoreleased with no other owner, so its destructor marks the moment when the pool is cleared.
struct Dropped : stage::Ref {
    explicit Dropped(Journal* journal) : journal(journal) {}
    ~Dropped() override { journal->add("pool drained"); }
    Journal* journal;
};

// Writes each life-cycle call to the journal before passing it on to Scene, so an entry stands
// ahead of anything the base class sets off in turn. Passing the call on keeps the scene's normal
// behaviour, including the removal of its timers on cleanup.
class HookScene : public stage::Scene {
public:
    static HookScene* make(Journal* journal, const std::string& name) {
        auto* scene = stage::create<HookScene>();
        scene->journal = journal;
        scene->setName(name);
        return scene;
    }
    void onEnter() override {
        journal->add(getName() + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->add(getName() + " entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal->add(getName() + " leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        journal->add(getName() + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal->add(getName() + " cleanup");
        Scene::cleanup();
    }
    Journal* journal = nullptr;
};

TEST_F(StageTest, OneFrameRunsQueueActionsUpdatesTimersSceneDrawAfterDrawThenPool) {
    director().setView(JournalView::make(&journal));
    stage::Scene* scene = runScene();
    scene->setName("first");
    // Removes entries from the set-up, so the comparison covers a single frame.
    journal.clear();

    // The parts are registered in a different order from the one expected, with the queue task
    // after the timer and the action, so the result reflects the frame's own sequence and not the
    // order of these calls.
    auto* node = stage::create<Updating>();
    node->journal = &journal;
    scene->addChild(node);
    node->scheduleUpdate();
    node->scheduleOnce([&](float) { journal.add("timer"); }, "once", 0);
    node->runAction(stage::CallFunc::create([&] { journal.add("action"); }));
    stage::MainThreadQueue::getInstance().post([&] { journal.add("queue"); });
    director().getEventDispatcher().addCustomEventListener(
        stage::Director::AfterDrawEvent, [&](stage::EventCustom*) { journal.add("after draw"); });
    // The switch happens after the scheduler step and before drawing: the old scene's node still
    // gets its action, update and timer, while the new scene is the one drawn.
    auto* next = HookScene::make(&journal, "second");
    director().replaceScene(next);
    (new Dropped(&journal))->autorelease();

    director().runFrame(stagetest::frame);
    EXPECT_EQ(journal.entries,
              (Names{"queue", "action", "update", "timer", "second enter", "second entered",
                     "draw second", "after draw", "pool drained"}));
}

TEST_F(StageTest, ReplacingASceneExitsCleansUpAndReleasesIt) {
    auto* first = HookScene::make(&journal, "first");
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), nullptr); // from the next frame on
    director().runFrame(0);
    EXPECT_EQ(director().getRunningScene(), first);
    // The pool's reference went at the end of the frame.
    EXPECT_EQ(first->getReferenceCount(), 1u); // the director only
    int ticks = 0;
    first->schedule([&](float) { ++ticks; }, "tick");

    // A reference held by the test keeps the scene alive, so its count can be read after the
    // switch.
    stage::RefPtr<stage::Scene> watch = first;
    director().replaceScene(HookScene::make(&journal, "second"));
    director().runFrame(stagetest::frame);
    // The old scene goes through its whole exit and cleanup before the new one enters.
    EXPECT_EQ(journal.entries, (Names{"first enter", "first entered", "first leaving", "first exit",
                                      "first cleanup", "second enter", "second entered"}));
    EXPECT_EQ(ticks, 1); // ran in the frame's scheduler step, before the switch
    EXPECT_EQ(watch->getReferenceCount(), 1u); // the director let go
    // Cleanup removed the timer, so further frames must not raise the count, even though the scene
    // object still exists.
    runFrames(2);
    EXPECT_EQ(ticks, 1); // cleaned up
}

// The design height stays at 320 and the width follows the frame: 960 / 720 * 320 = 426.67, and
// 1600 / 720 * 320 = 711.11. Frame pixels count y downwards and design points upwards, so y is
// flipped in the conversion.
TEST_F(StageTest, FixedHeightKeepsTheDesignHeightAndFollowsTheAspectRatio) {
    auto* view = stage::HeadlessView::create({960, 720});
    director().setView(view);
    EXPECT_TRUE(director().getWinSize().equals({426.6667f, 320}, 1e-3f));
    EXPECT_TRUE(director().getFrameSize().equals({960, 720}));
    // The frame's top-left pixel is the window's upper-left corner.
    EXPECT_TRUE(director().convertToDesign({0, 0}).equals({0, 320}));
    EXPECT_TRUE(director().convertToDesign({960, 720}).equals({426.6667f, 0}, 1e-3f));

    // Resizing the view is enough; the window size and the projection follow without setting the
    // view again.
    view->setFrameSize({1600, 720}); // a wider phone
    EXPECT_TRUE(director().getWinSize().equals({711.1111f, 320}, 1e-3f));
    const stage::Mat4 projection = director().getProjection();
    // The window's upper-right corner has to land on (1, 1), the corner of clip space.
    EXPECT_TRUE(projection.transformPoint({711.1111f, 320}).equals({1, 1}, 1e-4f));
}

TEST_F(StageTest, NoBorderAndExactFitKeepTheDesignSizeAsTheWindow) {
    director().setView(stage::HeadlessView::create({960, 720}));
    // NoBorder takes the larger of the two scales, 960 / 480 = 2 and 720 / 320 = 2.25, so the
    // frame is filled and the surplus width is cut off on both sides.
    director().setDesignResolution({480, 320}, stage::ResolutionPolicy::NoBorder);
    EXPECT_TRUE(director().getWinSize().equals({480, 320}));
    // Scale 2.25: 1080 x 720 pixels centred on a 960-pixel frame.
    EXPECT_TRUE(director().getViewport().origin.equals({-60, 0}));
    EXPECT_TRUE(director().getViewport().size.equals({1080, 720}));
    // The offset is undone before scaling: (480 + 60) / 2.25 = 240 and (720 - 360) / 2.25 = 160.
    EXPECT_TRUE(director().convertToDesign({480, 360}).equals({240, 160}));

    // ExactFit scales each axis on its own, here by 2 and 2.25, so the viewport matches the frame
    // exactly.
    director().setDesignResolution({480, 320}, stage::ResolutionPolicy::ExactFit);
    EXPECT_TRUE(director().getViewport().size.equals({960, 720}));
    EXPECT_TRUE(director().convertToDesign({960, 0}).equals({480, 320}));
    director().setContentScaleFactor(2);
    EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 2);
}

TEST_F(StageTest, AStoppedFrameLoopRunsNothingUntilStarted) {
    runScene();
    int updates = 0;
    int draws = 0;
    stage::Node* node = stage::Node::create();
    director().getRunningScene()->addChild(node);
    node->schedule([&](float) { ++updates; }, "tick");
    director().getEventDispatcher().addCustomEventListener(stage::Director::AfterDrawEvent,
                                                           [&](stage::EventCustom*) { ++draws; });
    director().stopAnimation();
    runFrames(3);
    // While stopped, a frame neither advances timers nor draws.
    EXPECT_EQ(updates + draws, 0);
    director().startAnimation();
    runFrames(2);
    // Two frames give two updates: the three skipped while stopped are not made up for.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(draws, 2);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
}

TEST_F(StageTest, EndingExitsTheSceneAndDropsEverythingAtTheNextFrame) {
    director().setView(JournalView::make(&journal));
    auto* scene = HookScene::make(&journal, "only");
    director().runWithScene(scene);
    director().runFrame(0);
    // Never fired here; only its registration matters, so it needs no callback. The RefPtr keeps
    // it readable after the dispatcher has dropped it.
    stage::RefPtr<stage::EventListener> listener =
        director().getEventDispatcher().addCustomEventListener("ping", nullptr);
    stage::RefPtr<stage::Scene> watch = scene;
    journal.clear();

    // Only sets the request, so the running scene is not torn down in the middle of whatever code
    // called this.
    director().end();
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_FALSE(director().hasEnded());
    director().runFrame(stagetest::frame);
    EXPECT_TRUE(director().hasEnded());
    // The scene leaves before the view ends, and nothing is drawn in that last frame.
    EXPECT_EQ(journal.entries, (Names{"only leaving", "only exit", "only cleanup", "view ended"}));
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getView(), nullptr);
    // Only the test's own reference is left, so the director kept nothing of the scene.
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

TEST_F(StageTest, TransitionHandsOverBetweenScenesAndBlocksInputMeanwhile) {
    auto* first = HookScene::make(&journal, "first");
    director().runWithScene(first);
    director().runFrame(0);
    stage::RefPtr<stage::Scene> watchFirst = first;
    auto* second = HookScene::make(&journal, "second");
    journal.clear();

    auto* transition = stage::TransitionScene::create(0.5f, second);
    director().replaceScene(transition);
    director().runFrame(stagetest::frame);
    // The outgoing scene has begun to leave but has not exited, and the incoming one has entered
    // but is not yet told that its transition finished. Both stay active until the transition is
    // over.
    EXPECT_EQ(journal.entries, (Names{"first leaving", "second enter"}));
    EXPECT_FALSE(director().getEventDispatcher().isInputEnabled());
    EXPECT_EQ(transition->getOutgoingScene(), first);

    journal.clear();
    // 15 frames are half of the 0.5 seconds. The frame that started the transition does not count
    // towards its progress.
    runFrames(15);
    EXPECT_NEAR(transition->getProgress(), 0.5f, 1e-4f);
    EXPECT_TRUE(journal.entries.empty());
    // This makes 31 frames in all, one more than the 30 that fill the duration, and by then the
    // hand-over is complete.
    runFrames(16);
    EXPECT_EQ(journal.entries, (Names{"first exit", "first cleanup", "second entered"}));
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_TRUE(director().getEventDispatcher().isInputEnabled());
    // Neither the finished transition nor the director still holds the first scene.
    EXPECT_EQ(watchFirst->getReferenceCount(), 1u);
}

// The transition is replaced before it finishes. The outgoing scene already had its leaving call
// before the journal was cleared, so only exit and cleanup remain, while the incoming scene goes
// through its full departure without ever being told that it had entered.
TEST_F(StageTest, AReplacedTransitionLetsItsIncomingSceneLeave) {
    director().runWithScene(HookScene::make(&journal, "first"));
    director().runFrame(0);
    director().replaceScene(stage::TransitionScene::create(1, HookScene::make(&journal, "second")));
    director().runFrame(stagetest::frame);
    journal.clear();
    director().replaceScene(HookScene::make(&journal, "third"));
    director().runFrame(stagetest::frame);
    EXPECT_EQ(journal.entries,
              (Names{"first exit", "first cleanup", "second leaving", "second exit",
                     "second cleanup", "third enter", "third entered"}));
    // Replacing the transition also has to lift its input block, or the third scene would receive
    // no touches.
    EXPECT_TRUE(director().getEventDispatcher().isInputEnabled());
}

TEST_F(StageTest, HostTouchesArriveInDesignPoints) {
    stage::Scene* scene = runScene();
    stage::Vec2 seen;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](stage::Touch* touch, stage::Event*) {
        seen = touch->getLocation();
        // Returning true claims the touch for this listener.
        return true;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    director().handleTouch(stage::TouchPhase::Began, 1, {100, 40}); // frame pixels, y down
    // Two frame pixels make one design point here, so x is 100 / 2 = 50 and y is 320 - 40 / 2 =
    // 300.
    EXPECT_TRUE(seen.equals({50, 300}));
}

} // namespace
