/*
 * Tests whom the event dispatcher calls, in what order, and what it holds back. The fixture keeps
 * a running scene, because a listener tied to a node hears nothing until that node runs, and its
 * helpers build listeners that write to the journal. Keys enter through the director, touches and
 * custom events directly through the dispatcher, and the effects can be checked as soon as the
 * call returns. A touch is followed by its finger id: the answer given when it begins decides who
 * hears its later phases.
 */
#include "StageFixture.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Node.h"

#include <gtest/gtest.h>

namespace {

using stagetest::StageTest;
using Names = std::vector<std::string>;

class EventTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        scene = runScene();
    }

    stage::EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    // The returned pointer is borrowed: the parent and, until it is drained, the pool own the
    // node.
    stage::Node* addNode(stage::Node* parent, int z = 0) {
        stage::Node* node = stage::Node::create();
        node->setContentSize({100, 100});
        parent->addChild(node, z);
        return node;
    }

    // A keyboard listener that notes its name when a key is released.
    stage::EventListenerKeyboard* keyListener(const std::string& name, bool stop = false) {
        auto* listener = stage::EventListenerKeyboard::create();
        // Name and flag are copied because the listener is called long after this helper has
        // returned. Presses go unrecorded, as no handler is set for them.
        listener->onKeyReleased = [this, name, stop](stage::KeyCode, stage::Event* event) {
            journal.add(name);
            if (stop) {
                event->stopPropagation();
            }
        };
        return listener;
    }

    // A touch listener that notes every phase; it claims when `claim` says so.
    stage::EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim,
                                                     bool swallow = false) {
        auto* listener = stage::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](stage::Touch*, stage::Event*) {
            journal.add(name + " began");
            // Returning true claims the touch; a listener that returns false hears no later phase
            // of it.
            return claim;
        };
        listener->onTouchMoved = [this, name](stage::Touch*, stage::Event*) {
            journal.add(name + " moved");
        };
        listener->onTouchEnded = [this, name](stage::Touch*, stage::Event*) {
            journal.add(name + " ended");
        };
        listener->onTouchCancelled = [this, name](stage::Touch*, stage::Event*) {
            journal.add(name + " cancelled");
        };
        return listener;
    }

    // The false means released; true would reach the handlers for presses instead.
    void releaseBack() { director().handleKey(stage::KeyCode::Back, false); }

    stage::Scene* scene = nullptr;
};

TEST_F(EventTest, SceneGraphListenersGoTopmostFirstBetweenTheFixedBands) {
    stage::Node* below = addNode(scene, -1);
    stage::Node* parent = addNode(scene, 0);
    stage::Node* child = addNode(parent, 0);
    // The -5 counts among the children of parent alone, so this node still lies above "below",
    // whose -1 places it under the whole parent branch.
    stage::Node* behindParent = addNode(parent, -5);
    stage::Node* top = addNode(scene, 3);
    dispatcher().addEventListenerWithFixedPriority(keyListener("fixed +2"), 2);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("parent"), parent);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("child"), child);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("top"), top);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("behind"), behindParent);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("below"), below);
    dispatcher().addEventListenerWithFixedPriority(keyListener("fixed -1"), -1);
    dispatcher().addEventListenerWithFixedPriority(keyListener("fixed +1"), 1);
    // A second listener on one node, like a second one at the same fixed priority, is called after
    // the earlier one.
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("child again"), child);
    dispatcher().addEventListenerWithFixedPriority(keyListener("fixed +1 again"), 1);
    releaseBack();
    // Negative fixed priorities come first, then the nodes in reverse drawing order, then the
    // positive ones from low to high.
    EXPECT_EQ(journal.entries, (Names{"fixed -1", "top", "child", "child again", "parent", "behind",
                                      "below", "fixed +1", "fixed +1 again", "fixed +2"}));
}

TEST_F(EventTest, StoppingPropagationAndTheBackKeyCode) {
    stage::Node* node = addNode(scene);
    auto* back = stage::EventListenerKeyboard::create();
    back->onKeyReleased = [this](stage::KeyCode code, stage::Event* event) {
        if (code == stage::KeyCode::Back) {
            journal.add("back");
            event->stopPropagation();
        }
    };
    back->onKeyPressed = [this](stage::KeyCode code, stage::Event*) {
        journal.add("pressed " + std::to_string(static_cast<int>(code)));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(back, node);
    dispatcher().addEventListenerWithFixedPriority(keyListener("scene handler"), 1);
    // The fixed listener has no handler for presses, so this adds one entry, which also pins the
    // numeric value of Back at 6.
    director().handleKey(stage::KeyCode::Back, true);
    releaseBack();
    // The first listener ignores this code and does not stop it, so the event goes on to the fixed
    // one. The release of Back before it was stopped there.
    director().handleKey(stage::KeyCode::Unknown, false);
    EXPECT_EQ(journal.entries, (Names{"pressed 6", "back", "scene handler"}));
}

TEST_F(EventTest, NodesThatArePausedOrNotRunningGetNothing) {
    stage::Node* paused = addNode(scene);
    stage::RefPtr<stage::Node> detached = stage::Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("paused"), paused);
    // Registering for a node outside the scene is accepted; the listener just stays quiet until
    // the node enters.
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("detached"), detached.get());
    auto* disabled = keyListener("disabled");
    dispatcher().addEventListenerWithFixedPriority(disabled, 1);
    disabled->setEnabled(false);
    paused->pause();
    releaseBack();
    EXPECT_TRUE(journal.entries.empty());

    paused->resume();
    scene->addChild(detached.get());
    disabled->setEnabled(true);
    releaseBack();
    // All three are heard again without having been registered anew: being paused, detached or
    // disabled leaves a registration in place.
    EXPECT_EQ(journal.entries.size(), 3u);
}

TEST_F(EventTest, ListenersChangedDuringADispatchTakeEffectSafely) {
    // Held here so that it can still be asked about its registration after the dispatcher has let
    // it go.
    stage::RefPtr<stage::EventListener> later = keyListener("later");
    auto* first = stage::EventListenerKeyboard::create();
    stage::RefPtr<stage::EventListener> added = keyListener("added");
    first->onKeyReleased = [&](stage::KeyCode, stage::Event*) {
        journal.add("first");
        dispatcher().removeEventListener(later.get());
        dispatcher().removeEventListener(first); // itself
        dispatcher().addEventListenerWithFixedPriority(added.get(), 5);
    };
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(later.get(), 2);
    releaseBack();
    // A removal counts at once, even for a listener still waiting its turn in this dispatch, while
    // an added one must wait for the next event.
    EXPECT_EQ(journal.entries, (Names{"first"}));
    releaseBack();
    EXPECT_EQ(journal.entries, (Names{"first", "added"}));
    EXPECT_FALSE(later->isRegistered());
}

TEST_F(EventTest, ANodeDestroyedDuringADispatchIsNotCalledAfterwards) {
    stage::Node* doomed = addNode(scene, 0);
    // Drawn above the doomed node, so its listener runs first, while the other one is still due in
    // the same dispatch.
    stage::Node* top = addNode(scene, 1);
    auto* killer = stage::EventListenerKeyboard::create();
    killer->onKeyReleased = [&](stage::KeyCode, stage::Event*) {
        journal.add("killer");
        doomed->removeFromParent(); // its last reference
    };
    dispatcher().addEventListenerWithSceneGraphPriority(killer, top);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("doomed"), doomed);
    // If the pool still held the node, the removal would merely detach it and the test would not
    // cover a destroyed one.
    stage::AutoreleasePool::getInstance().clear(); // the scene holds the only reference
    releaseBack();
    EXPECT_EQ(journal.entries, (Names{"killer"}));
}

TEST_F(EventTest, TouchBeganClaimsAndSwallowingKeepsTheTouch) {
    stage::Node* lower = addNode(scene, 0);
    stage::Node* upper = addNode(scene, 1);
    stage::Node* declines = addNode(scene, 2);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("lower", true), lower);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("upper", true, true), upper);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("declines", false), declines);
    // The topmost listener declines, so the touch goes on to upper, which claims and swallows it;
    // lower never hears of it.
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {10, 10});
    dispatcher().dispatchTouch(stage::TouchPhase::Moved, 1, {12, 10});
    dispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {12, 10});
    EXPECT_EQ(journal.entries,
              (Names{"declines began", "upper began", "upper moved", "upper ended"}));

    journal.clear();
    // A paused node neither claims nor swallows, so the next touch gets through to lower.
    upper->pause();
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 2, {10, 10});
    dispatcher().dispatchTouch(stage::TouchPhase::Cancelled, 2, {10, 10});
    EXPECT_EQ(journal.entries, (Names{"declines began", "lower began", "lower cancelled"}));
}

TEST_F(EventTest, ANodePausedMidPressHearsTheCancelAtOnceAndNothingAfter) {
    stage::Node* widget = addNode(scene, 1);
    stage::Node* below = addNode(scene, 0);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("widget", true), widget);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("below", true), below);
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {10, 10});
    // Both listeners claimed this touch, as neither swallows. The cancel is sent from within the
    // pause, before any further touch event.
    widget->pause();
    EXPECT_EQ(journal.entries, (Names{"widget began", "below began", "widget cancelled"}));
    dispatcher().dispatchTouch(stage::TouchPhase::Moved, 1, {12, 10});
    // Resuming does not give the claim back: the end of this touch goes to below alone.
    widget->resume(); // the press is over for it, even back from the pause
    dispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {12, 10});
    EXPECT_EQ(journal.entries, (Names{"widget began", "below began", "widget cancelled",
                                      "below moved", "below ended"}));

    journal.clear(); // leaving the scene mid-press pauses too
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 2, {10, 10});
    // Keeps the widget alive after it leaves its parent, so that it can be paused once more below.
    stage::RefPtr<stage::Node> keep = widget;
    widget->removeFromParent();
    EXPECT_EQ(journal.entries, (Names{"widget began", "below began", "widget cancelled"}));
    widget->pause(); // nothing claimed any more: nothing more heard
    EXPECT_EQ(journal.entries.size(), 3u);
}

TEST_F(EventTest, TouchesCarryLocationPreviousLocationAndDelta) {
    stage::Node* node = addNode(scene);
    std::vector<stage::Vec2> deltas;
    stage::Vec2 previous;
    stage::Vec2 start;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](stage::Touch* touch, stage::Event* event) {
        EXPECT_EQ(event->getCurrentTarget(), node);
        // A touch that has just begun has not moved, so the first delta is zero.
        deltas.push_back(touch->getDelta());
        return true;
    };
    listener->onTouchMoved = [&](stage::Touch* touch, stage::Event*) {
        deltas.push_back(touch->getDelta());
        previous = touch->getPreviousLocation();
        start = touch->getStartLocation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 3, {10, 10});
    dispatcher().dispatchTouch(stage::TouchPhase::Moved, 3, {15, 12});
    dispatcher().dispatchTouch(stage::TouchPhase::Moved, 3, {15, 20});
    // No touch with id 4 has begun, so nobody claimed it and no fourth delta is recorded.
    dispatcher().dispatchTouch(stage::TouchPhase::Moved, 4, {0, 0}); // unknown finger
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_TRUE(deltas[0].equals({0, 0}));
    EXPECT_TRUE(deltas[1].equals({5, 2}));
    // From 15, 12 to 15, 20. The delta is taken from the previous location, while the start stays
    // at 10, 10 throughout.
    EXPECT_TRUE(deltas[2].equals({0, 8}));
    EXPECT_TRUE(previous.equals({15, 12}));
    EXPECT_TRUE(start.equals({10, 10}));
}

TEST_F(EventTest, ANewFingerWithAKnownIdIsNotSentToTheOldClaimer) {
    stage::Node* node = addNode(scene);
    bool claim = true;
    auto* listener = touchListener("node", false);
    // Replaces the helper's own handler, so the journal would show just moved, ended or cancelled
    // entries, and an empty one proves that none came.
    listener->onTouchBegan = [&](stage::Touch*, stage::Event*) {
        return claim;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {1, 1});
    claim = false;
    // The id is reused and this time declined, which must wipe the earlier claim; otherwise the
    // end that follows would write "node ended".
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {2, 2}); // no end came
    dispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {2, 2});
    EXPECT_TRUE(journal.entries.empty());
}

TEST_F(EventTest, InputOffDropsTouchesAndKeysButNotCustomEvents) {
    stage::Node* node = addNode(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("touch", true), node);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener("key"), node);
    dispatcher().addCustomEventListener("ws_config_done",
                                        [this](stage::EventCustom*) { journal.add("custom"); });
    dispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {1, 1});
    // Switching input off also drops the claim of the touch in progress, and without a cancel: the
    // journal shows none.
    dispatcher().setInputEnabled(false);
    dispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {1, 1});
    releaseBack();
    dispatcher().dispatchCustomEvent("ws_config_done");
    dispatcher().setInputEnabled(true);
    // Input is on again, but the touch that began before the switch is no longer known, so its end
    // reaches nobody.
    dispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {1, 1}); // forgotten
    EXPECT_EQ(journal.entries, (Names{"touch began", "custom"}));
}

TEST_F(EventTest, CustomEventsGoByNameWithUserData) {
    int index = 7;
    int seen = 0;
    stage::EventListenerCustom* listener = dispatcher().addCustomEventListener(
        "download_promote_image_done",
        [&](stage::EventCustom* event) { seen = *static_cast<int*>(event->getUserData()); });
    EXPECT_EQ(listener->getEventName(), "download_promote_image_done");
    // Custom listeners are given fixed priority 1 without the caller naming one.
    EXPECT_EQ(listener->getFixedPriority(), 1);
    // The name differs from the one listened for, so the handler does not run and the value stays
    // 0.
    dispatcher().dispatchCustomEvent("download_event_image_done", &index);
    EXPECT_EQ(seen, 0);
    dispatcher().dispatchCustomEvent("download_promote_image_done", &index);
    EXPECT_EQ(seen, 7);
}

TEST_F(EventTest, RegistrationMistakesAreLoggedAndRefused) {
    stage::LogCapture log;
    auto* listener = keyListener("once");
    // Zero is not accepted as a fixed priority, and the refused listener stays free to be
    // registered properly on the next line.
    dispatcher().addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    // It already has a registration, and a second one of another kind is refused too; the single
    // "once" below shows that the first is intact.
    dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, scene);
    releaseBack();
    EXPECT_EQ(journal.entries, (Names{"once"}));
    // One line each for the zero priority, the second registration and the null listener.
    EXPECT_EQ(log.lines().size(), 3u);
    dispatcher().removeEventListener(listener);
    dispatcher().removeEventListener(listener); // nothing left to remove
    EXPECT_FALSE(listener->isRegistered());
}

} // namespace
