/*
 * Tests the scene-graph node, partly through direct calls and partly through a running scene
 * advanced frame by frame. Probe and Recorder write the hooks they receive into the fixture's
 * journal, and tests compare its entries with an exact order, so one extra or missing call fails
 * them. Factories hand out nodes held by the autorelease pool; the lifetime tests drain that pool
 * so that a parent or an explicit retain is all that keeps a node alive. Timers, actions and
 * listeners are tied to a node without owning it, which is why they stop with its pause and vanish
 * with its destruction.
 */
#include "StageFixture.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/Renderer.h"
#include "stage/scene/Component.h"
#include "stage/scene/Node.h"

#include <gtest/gtest.h>

namespace {

using stagetest::Journal;
using stagetest::StageTest;

// A node that writes its hooks and draws into a journal.
class Probe : public stage::Node {
public:
    // Shared by the probes of every test and not reset here, so the zero expected in the ownership
    // test also needs earlier tests to have let their probes go.
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }

    // The journal is borrowed and must outlive the probe, which may still write during its
    // teardown. It is set after creation, so a hook fired while the node is being created would go
    // unrecorded.
    static Probe* make(Journal* journal, const std::string& name) {
        Probe* probe = stage::create<Probe>();
        probe->journal = journal;
        probe->setName(name);
        return probe;
    }

    // The note comes before the base call because the base passes the event on to the children;
    // noting afterwards would put "child:enter" ahead of "parent:enter".
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void resume() override {
        note("resume");
        Node::resume();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    // Keeps the flags of the latest draw. A node that a visit skips is not drawn, so it still
    // shows the flags of an earlier visit, or zero.
    void draw(stage::Renderer&, const stage::Mat4&, uint32_t flags) override {
        note("draw");
        lastFlags = flags;
    }

    // The name is read at the moment of the call, giving entries such as "child:enter". Without a
    // journal the probe stays silent but still counts as alive.
    void note(const std::string& what) {
        if (journal) {
            journal->add(getName() + ":" + what);
        }
    }

    Journal* journal = nullptr;
    uint32_t lastFlags = 0;
};
int Probe::alive = 0;

std::vector<std::string> names(const std::vector<stage::Node*>& nodes) {
    std::vector<std::string> result;
    for (const stage::Node* node : nodes) {
        result.push_back(node->getName());
    }
    return result;
}

stage::Node* named(const std::string& name, int z = 0) {
    stage::Node* node = stage::Node::create();
    node->setName(name);
    node->setLocalZOrder(z);
    return node;
}

using Names = std::vector<std::string>;

TEST_F(StageTest, ChildrenStayInZOrderThenArrival) {
    // With z values a 1, b -1, c 0 and d 1 the order is b, c, a, d: a and d tie, and a came first.
    stage::Node* parent = stage::Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"));
    parent->addChild(named("d"), 1);
    EXPECT_EQ(names(parent->getChildren()), (Names{"b", "c", "a", "d"}));

    // The z value stays 1, yet reordering counts as a new arrival, so the tie with d is now
    // decided the other way.
    parent->reorderChild(parent->getChildByName("a"), 1); // goes after d
    EXPECT_EQ(names(parent->getChildren()), (Names{"b", "c", "d", "a"}));
    // Changing z on the child itself also moves it in the parent's list: b goes from -1 to 5 and
    // so from first to last, with no sort requested here.
    parent->getChildByName("b")->setLocalZOrder(5);
    EXPECT_EQ(names(parent->getChildren()), (Names{"c", "d", "a", "b"}));
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(StageTest, AddingAChildTwiceOrAnAncestorIsAnErrorThatChangesNothing) {
    stage::LogCapture log;
    stage::Node* first = stage::Node::create();
    stage::Node* second = stage::Node::create();
    stage::Node* child = stage::Node::create();
    first->addChild(child);
    second->addChild(child);
    // The node first is already the parent of child, so accepting this would close a loop in the
    // tree; the next call is the same loop with a single node.
    child->addChild(first);
    child->addChild(child);
    child->addChild(nullptr);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One line for each refused call: a second parent, an ancestor, the node itself and null.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("already has a parent"));
}

TEST_F(StageTest, FindByTagAndNameAndRemove) {
    stage::Node* parent = stage::Node::create();
    stage::Node* tagged = stage::Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(stage::Node::create(), 0, std::string("card-hilight"));
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    ASSERT_NE(parent->getChildByName("card-hilight"), nullptr);
    // The name matches, but the node is a plain Node and not a Scene, so the typed lookup yields
    // null instead of a wrongly cast pointer.
    EXPECT_EQ(parent->getChildByName<stage::Scene>("card-hilight"), nullptr);

    parent->removeChildByName("card-hilight");
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Reading the removed node is possible because the pool, not drained in this test, still holds
    // it.
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeChild(tagged); // not a child any more: nothing happens
}

TEST_F(StageTest, ParentsOwnTheirChildrenWithExactCounts) {
    // The RefPtr keeps the parent alive when the pool is drained; without it the parent would go
    // then and take the child along.
    stage::RefPtr<stage::Node> parent = stage::Node::create();
    Probe* child = Probe::make(&journal, "child");
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u); // parent and pool
    stage::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(child->getReferenceCount(), 1u);

    // Actions, timers and listeners do not retain their node.
    child->runAction(stage::DelayTime::create(5));
    child->schedule([](float) {}, "tick", 1);
    child->scheduleUpdate();
    // Created after the pool was drained, so the pool still holds the listener when it is asked
    // about its registration after the node's death.
    auto* listener = stage::EventListenerTouchOneByOne::create();
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, child);
    EXPECT_EQ(child->getReferenceCount(), 1u);

    // The parent has the one remaining reference, so the removal destroys the child on the spot,
    // without waiting for a frame or another drain.
    parent->removeChild(child);
    EXPECT_EQ(Probe::alive, 0);
    // The destroyed node took its listener with it.
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(StageTest, DestroyingANodeDropsItsActionsTimersAndListeners) {
    stage::Node* node = stage::Node::create();
    int ticks = 0;
    // This reference carries the node past the drain below, so that the release is what destroys
    // it while its timer, action and listener are still registered.
    node->retain();
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(stage::DelayTime::create(1));
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        stage::EventListenerKeyboard::create(), node);
    stage::AutoreleasePool::getInstance().clear();
    node->release();
    runFrames(3); // nothing left points at the node
    EXPECT_EQ(ticks, 0);
}

TEST_F(StageTest, ProtectedChildrenAreDrawnInOrderButNotListed) {
    stage::Node* parent = Probe::make(&journal, "parent");
    parent->addChild(Probe::make(&journal, "child+1"), 1);
    parent->addChild(Probe::make(&journal, "child-1"), -1);
    // The arguments after the node are its z and its tag: the tag 9 finds it again among the
    // protected children, which have a lookup of their own.
    parent->addProtectedChild(Probe::make(&journal, "inner-2"), -2, 9);
    parent->addProtectedChild(Probe::make(&journal, "inner+1"), 1);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_NE(parent->getProtectedChildByTag(9), nullptr);

    stage::Renderer renderer;
    // Visiting directly needs no running scene. The journal therefore has draws alone, without any
    // enter or resume entries.
    parent->visit(renderer, stage::Mat4::identity(), 0);
    // Protected children wrap around the listed ones: protected below zero, listed below zero, the
    // node itself, then the other listed ones and last the other protected ones.
    EXPECT_EQ(journal.entries, (Names{"inner-2:draw", "child-1:draw", "parent:draw", "child+1:draw",
                                      "inner+1:draw"}));

    std::vector<std::string> walked;
    // The walk must agree with the order of drawing, though it draws nothing.
    parent->walkInDrawOrder([&](stage::Node* node) { walked.push_back(node->getName()); });
    EXPECT_EQ(walked, (Names{"inner-2", "child-1", "parent", "child+1", "inner+1"}));

    parent->removeProtectedChild(parent->getProtectedChildByTag(9));
    EXPECT_EQ(parent->getProtectedChildren().size(), 1u);
}

TEST_F(StageTest, VisitSkipsInvisibleNodesAndFlagsOnlyChangedTransforms) {
    Probe* parent = Probe::make(&journal, "parent");
    Probe* child = Probe::make(&journal, "child");
    Probe* hidden = Probe::make(&journal, "hidden");
    parent->addChild(child);
    parent->addChild(hidden);
    // This probe is visible itself; it must stay out of the journal because its parent is hidden
    // and the whole branch is skipped.
    hidden->addChild(Probe::make(&journal, "under-hidden"));
    hidden->setVisible(false);
    stage::Renderer renderer;

    // Nothing has been computed before the first visit, so the transform counts as changed.
    parent->visit(renderer, stage::Mat4::identity(), 0);
    EXPECT_EQ(journal.entries, (Names{"parent:draw", "child:draw"}));
    EXPECT_TRUE(child->lastFlags & stage::FlagTransformDirty);

    parent->visit(renderer, stage::Mat4::identity(), 0);
    EXPECT_FALSE(child->lastFlags & stage::FlagTransformDirty);

    // The child's own position stays as it was; the flag has to reach it from the parent, since
    // its combined matrix changes.
    parent->setPosition({10, 20}); // moves the hidden node too
    parent->visit(renderer, stage::Mat4::identity(), 0);
    EXPECT_TRUE(child->lastFlags & stage::FlagTransformDirty);
    EXPECT_TRUE(child->getModelViewTransform().transformPoint({0, 0}).equals({10, 20}));

    // The parent does not change between the last visit and the next, but the hidden node missed
    // the move. It must still be flagged, or it would draw with a matrix that lacks the 10, 20.
    hidden->setVisible(true);
    parent->visit(renderer, stage::Mat4::identity(), 0);
    EXPECT_TRUE(hidden->lastFlags & stage::FlagTransformDirty);
    EXPECT_TRUE(hidden->getModelViewTransform().transformPoint({0, 0}).equals({10, 20}));
}

TEST_F(StageTest, TransformsCombinePositionAnchorScaleAndClockwiseRotation) {
    stage::Node* parent = stage::Node::create();
    stage::Node* child = stage::Node::create();
    parent->addChild(child);
    parent->setPosition({100, 50});
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition({10, 0});
    // The anchor is half of 20 by 10, so local 10, 5. It lies at the child's position 10, 0, and
    // the parent adds 100, 50, which gives 110, 50.
    EXPECT_TRUE(child->convertToWorldSpace({10, 5}).equals({110, 50})); // the anchor

    child->setScale(2);
    // Scaling goes out from the anchor: the corner is 10, 5 away from it, doubled to 20, 10, and
    // added to 110, 50.
    EXPECT_TRUE(child->convertToWorldSpace({20, 10}).equals({130, 60}));
    EXPECT_FLOAT_EQ(child->getScale(), 2);

    child->setScale(1);
    child->setRotation(90); // clockwise: local +x points down
    // The point is 10 to the right of the anchor; a clockwise quarter turn puts it 10 below, at
    // 110, 40. The next line checks the inverse.
    EXPECT_TRUE(child->convertToWorldSpace({20, 5}).equals({110, 40}));
    EXPECT_TRUE(child->convertToNodeSpace({110, 40}).equals({20, 5}));
    const stage::Rect box = child->getBoundingBox();
    // The box is in the parent's space: turned, 20 by 10 becomes 10 by 20 around the position 10,
    // 0, so it begins at 5, -10.
    EXPECT_TRUE(box.origin.equals({5, -10}));
    EXPECT_TRUE(box.size.equals({10, 20}));

    child->setScaleX(3);
    child->setScaleY(0.5f);
    // With unequal factors the single getter answers with the x factor.
    EXPECT_FLOAT_EQ(child->getScale(), 3);
}

TEST_F(StageTest, NormalizedPositionFollowsTheParentsSize) {
    stage::Node* parent = stage::Node::create();
    stage::Node* child = stage::Node::create();
    parent->setContentSize({200, 100});
    parent->addChild(child);
    child->setNormalizedPosition({0.5f, 1});
    EXPECT_TRUE(child->getPosition().equals({100, 100}));
    // No visit or frame comes in between: the position must already follow when it is read, as 0.5
    // of 400 and 1 of 50.
    parent->setContentSize({400, 50});
    EXPECT_TRUE(child->getPosition().equals({200, 50}));
    EXPECT_TRUE(child->convertToWorldSpace({}).equals({200, 50}));
    // An explicit position ends the normalized mode, so later size changes of the parent no longer
    // count.
    child->setPosition({1, 2});
    EXPECT_FALSE(child->usesNormalizedPosition());
    EXPECT_TRUE(child->getPosition().equals({1, 2}));
}

TEST_F(StageTest, OpacityAndColourCascadeOnlyFromCascadingParents) {
    stage::Node* parent = stage::Node::create();
    stage::Node* child = stage::Node::create();
    stage::Node* grandchild = stage::Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the cascade on applies the opacity that was set earlier; it need not be set again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // The factors multiply on the way down: 128 * 128 / 255 is about 64, and the grandchild's own
    // 255 leaves that unchanged.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // The child falls back to its own 128, which it still passes to the grandchild.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (stage::Color3B{255, 0, 128}));
    // The cascade changes what is displayed, while the colour set on the node itself stays white.
    EXPECT_EQ(child->getColor(), stage::Color3B::white());
    stage::Node* late = stage::Node::create();
    // A child added afterwards takes on the cascaded colour at once, and drops it again when
    // removed.
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), (stage::Color3B{255, 0, 128}));
    parent->removeChild(late, false);
    EXPECT_EQ(late->getDisplayedColor(), stage::Color3B::white());
}

TEST_F(StageTest, EnterAndExitHooksRunTopDownWithResumeFirst) {
    stage::Scene* scene = runScene();
    Probe* parent = Probe::make(&journal, "parent");
    parent->addChild(Probe::make(&journal, "child"));
    scene->addChild(parent);
    // A node resumes inside its own enter, before its children enter. The "entered" hooks wait
    // until the whole branch has entered.
    EXPECT_EQ(journal.entries, (Names{"parent:enter", "parent:resume", "child:enter",
                                      "child:resume", "parent:entered", "child:entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), scene);

    journal.clear();
    // Passing false leaves out the cleanup, hence no such entry below. The pool still holds the
    // parent, which lets it be added again.
    scene->removeChild(parent, false);
    EXPECT_EQ(journal.entries,
              (Names{"parent:leaving", "child:leaving", "parent:exit", "child:exit"}));
    EXPECT_FALSE(parent->isRunning());

    journal.clear();
    scene->addChild(parent);
    journal.clear();
    // Removal without an argument cleans up as well, from the parent down, so the child's cleanup
    // is the last entry.
    parent->removeFromParent();
    EXPECT_EQ(journal.entries.back(), "child:cleanup");
}

TEST_F(StageTest, PausingANodeHoldsItsOwnWorkButNotItsChildren) {
    stage::Scene* scene = runScene();
    stage::Node* parent = stage::Node::create();
    stage::Node* child = stage::Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0;
    int childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    // 60 units in one second make one unit per frame at the fixture's step, as the position after
    // the resumed frame shows.
    parent->runAction(stage::MoveBy::create(1, {60, 0}));
    bool keyReached = false;
    auto* listener = stage::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](stage::KeyCode, stage::Event*) {
        keyReached = true;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, parent);

    parent->pause();
    runFrames(2);
    director().handleKey(stage::KeyCode::Back, false);
    EXPECT_EQ(parentTicks, 0);
    // Pausing does not reach down the tree: the child ticked in both frames.
    EXPECT_EQ(childTicks, 2);
    EXPECT_TRUE(parent->getPosition().equals({0, 0}));
    EXPECT_FALSE(keyReached);

    parent->resume();
    runFrames(1);
    director().handleKey(stage::KeyCode::Back, false);
    EXPECT_EQ(parentTicks, 1);
    // One unit and not three: the two paused frames are not made up for.
    EXPECT_TRUE(parent->getPosition().equals({1, 0}));
    EXPECT_TRUE(keyReached);
}

TEST_F(StageTest, WorkOfANodeOutsideTheSceneWaitsUntilItEnters) {
    stage::Scene* scene = runScene();
    // The RefPtr holds the node while frames run, since it has no parent yet and the pool is
    // drained along the way.
    stage::RefPtr<stage::Node> node = stage::Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(stage::MoveBy::create(1, {60, 0}));
    runFrames(2);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node.get());
    runFrames(2);
    EXPECT_EQ(ticks, 2);
    // Two units for the two frames inside the scene; those before it entered left no trace in the
    // timer or the action.
    EXPECT_TRUE(node->getPosition().equals({2, 0}));
}

// A component that records being attached and detached. The detach entry also tells whether the
// owner was still set, because a component must be able to reach its node while it lets go.
class Recorder : public stage::Component {
public:
    static Recorder* make(Journal* journal, const std::string& name) {
        Recorder* recorder = stage::create<Recorder>();
        recorder->journal = journal;
        recorder->setName(name);
        return recorder;
    }
    void onAttach() override { journal->add("attach " + getName()); }
    void onDetach() override {
        journal->add("detach " + getName() + (getOwner() ? " from owner" : ""));
    }
    Journal* journal = nullptr;
};

TEST_F(StageTest, ComponentsAreFoundByNameAndDetachedWithTheirNode) {
    stage::LogCapture log;
    stage::Node* node = stage::Node::create();
    Recorder* back = Recorder::make(&journal, "back");
    EXPECT_TRUE(node->addComponent(back));
    EXPECT_EQ(back->getOwner(), node);
    EXPECT_EQ(node->getComponent("back"), back);
    // A second component of the same name is refused before it is attached, so the journal has
    // just one "attach back".
    EXPECT_FALSE(node->addComponent(Recorder::make(&journal, "back")));
    EXPECT_TRUE(log.contains("already has a component"));
    EXPECT_TRUE(node->addComponent(Recorder::make(&journal, "other")));
    EXPECT_TRUE(node->removeComponent("other"));
    EXPECT_FALSE(node->removeComponent("other"));
    stage::AutoreleasePool::getInstance().clear(); // destroys the node
    // The last entry comes from the node's destruction, during which the remaining component could
    // still see its owner.
    EXPECT_EQ(journal.entries, (Names{"attach back", "attach other", "detach other from owner",
                                      "detach back from owner"}));
}

} // namespace
