/*
 * Tests the node-tree helpers, the guards, the text builder and the object pool on real nodes. A
 * pooled instance goes from pop to the handed-out list, then to the free queue through push or a
 * check for unused ones, and from there back to pop. Reference counts matter throughout: a created
 * node is first held by the autorelease pool, so several pool tests must end the frame before an
 * instance counts as unused.
 */
#include "UXNodeUtils.h"
#include "UXPool.h"
#include "UXScopeGuard.h"
#include "UXToString.h"

#include "StageFixture.h"

#include "stage/events/EventDispatcher.h"
#include "stage/scene/Director.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using stagetest::StageTest;

// The caller gets a node held by the autorelease pool alone; it needs a parent or another owner to
// outlive the frame.
stage::Node* named(const std::string& name) {
    stage::Node* node = stage::Node::create();
    node->setName(name);
    return node;
}

class NodeUtilsTest : public StageTest {};

TEST_F(NodeUtilsTest, WalksChildrenBeforeTheirParent) {
    stage::Node* root = named("root");
    stage::Node* a = named("A");
    a->addChild(named("A1"));
    root->addChild(a);
    root->addChild(named("B"));
    std::vector<std::string> order;
    ux::doRecursively(root, [&](stage::Node* node) { order.push_back(node->getName()); });
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A", "B", "root"}));
}

TEST_F(NodeUtilsTest, WalkSurvivesAFunctionThatRemovesNodes) {
    stage::Node* root = named("root");
    root->addChild(named("A"));
    root->addChild(named("B"));
    int visited = 0;
    ux::doRecursively(root, [&](stage::Node* node) {
        ++visited;
        if (node->getName() == "A") {
            // Empties the child list in the middle of the walk. B must still be alive and visited
            // after it, which gives A, B and root: three visits.
            root->removeAllChildren();
        }
    });
    EXPECT_EQ(visited, 3);
}

TEST_F(NodeUtilsTest, PausesAndResumesAWholeSubtree) {
    stage::Scene* scene = runScene();
    stage::Node* root = named("root");
    root->addChild(named("A"));
    root->getChildren().front()->addChild(named("A1"));
    scene->addChild(root);
    ux::pauseAll(root);
    int paused = 0;
    // isPaused adds 1 for each paused node, so 3 means root, A and A1.
    ux::doRecursively(root, [&](stage::Node* node) { paused += node->isPaused(); });
    EXPECT_EQ(paused, 3);
    ux::resumeAll(root);
    ux::doRecursively(root, [&](stage::Node* node) { EXPECT_FALSE(node->isPaused()); });
}

TEST_F(NodeUtilsTest, CascadeContentSizeGoesDownToTheDepth) {
    stage::Node* node = stage::Node::create();
    node->setContentSize({100, 50});
    stage::Node* child = stage::Node::create();
    child->setContentSize({10, 10});
    child->setPosition({120, 0});
    stage::Node* grandchild = stage::Node::create();
    grandchild->setContentSize({5, 5});
    grandchild->setPosition({0, 60});
    child->addChild(grandchild);
    node->addChild(child);
    // Depth 0 takes the node's own size. Depth 1 adds the child, whose right edge is at 120 + 10 =
    // 130. Depth 2 adds the grandchild, whose top edge is at 60 + 5 = 65.
    EXPECT_EQ(ux::getCascadeContentSize(node, 0), stage::Rect(0, 0, 100, 50));
    EXPECT_EQ(ux::getCascadeContentSize(node, 1), stage::Rect(0, 0, 130, 50));
    EXPECT_EQ(ux::getCascadeContentSize(node, 2), stage::Rect(0, 0, 130, 65));
}

TEST_F(NodeUtilsTest, ActuallyVisibleNeedsTheSceneAndEveryAncestor) {
    stage::Scene* scene = runScene();
    stage::Node* grandparent = stage::Node::create();
    stage::Node* parent = stage::Node::create();
    stage::Node* node = stage::Node::create();
    parent->addChild(node);
    grandparent->addChild(parent);
    EXPECT_FALSE(ux::isActuallyVisible(node)) << "not in the running scene";
    scene->addChild(grandparent);
    EXPECT_TRUE(ux::isActuallyVisible(node));
    // Hides the topmost of the three nodes; the flag of the node being asked about stays
    // unchanged.
    grandparent->setVisible(false);
    EXPECT_FALSE(ux::isActuallyVisible(node));
    EXPECT_FALSE(ux::isActuallyVisible(nullptr));
}

TEST_F(NodeUtilsTest, UniqueListenerRemovesItsListener) {
    stage::EventDispatcher& dispatcher = director().getEventDispatcher();
    int heard = 0;
    auto handle = ux::make_unique_listener(
        dispatcher.addCustomEventListener("ping", [&](stage::EventCustom*) { ++heard; }));
    dispatcher.dispatchCustomEvent("ping");
    // Resetting the handle takes the listener off the dispatcher, so the second dispatch adds
    // nothing to the count.
    handle.reset();
    dispatcher.dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 1);
}

TEST_F(NodeUtilsTest, RefGuardKeepsTheObjectAlive) {
    stage::Node* node = stage::Node::create();
    {
        const auto guard = ux::make_ref_guard(node);
        // One reference from creation and one from the guard, which gives its own back at the end
        // of the block.
        EXPECT_EQ(node->getReferenceCount(), 2u);
    }
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

TEST(ScopeGuardTest, RunsItsActionAtMostOnce) {
    int runs = 0;
    {
        // Three chances to run: two calls and the destructor. Only the first one counts.
        ux::ScopeGuard guard([&] { ++runs; });
        guard.invoke();
        guard.invoke();
    }
    EXPECT_EQ(runs, 1);
    {
        ux::ScopeGuard guard([&] { ++runs; });
        guard.dismiss();
    }
    EXPECT_EQ(runs, 1);
    // With shared owners the action waits for the last one to go, so a copy of the pointer
    // postpones it.
    auto shared = std::make_shared<ux::ScopeGuard>([&] { ++runs; });
    auto second = shared;
    shared.reset();
    EXPECT_EQ(runs, 1) << "an owner is left";
    second.reset();
    EXPECT_EQ(runs, 2);
}

TEST(ToStringTest, WritesValuesOneAfterAnother) {
    EXPECT_EQ(ux::toString("a", 5, "b"), "a5b");
    EXPECT_EQ(ux::toString(1.5f), "1.5");
    // Six significant digits, the default precision of a standard stream.
    EXPECT_EQ(ux::toString(1.0 / 3), "0.333333");
    EXPECT_EQ(ux::toString(), "");
    // The reused stream starts empty each time, also after a failed state.
    EXPECT_EQ(ux::toString("a", 5, "b"), "a5b");
    EXPECT_EQ(ux::toString(12, 'x', -3L), "12x-3");
}

// A pool of plain nodes that counts what it makes and recycles.
class PoolTest : public StageTest {
protected:
    // Both functions count through this: made tells new instances from reused ones, and recycled
    // shows how often an instance was taken back.
    ux::Pool<stage::Node> pool{[this] {
                                   ++made;
                                   return stage::Node::create();
                               },
                               [this](stage::Node*) { ++recycled; }};
    int made = 0;
    int recycled = 0;

    // What the director does at the end of a frame.
    static void endFrame() { stage::AutoreleasePool::getInstance().clear(); }
};

TEST_F(PoolTest, ReusesAnInstanceItsUserReleased) {
    const stage::RefPtr<stage::Node> parent = stage::Node::create();
    stage::Node* first = pool.pop();
    EXPECT_EQ(made, 1);
    parent->addChild(first);
    stage::Node* second = pool.pop();
    EXPECT_NE(first, second) << "the first is still in use";
    EXPECT_EQ(made, 2);
    parent->addChild(second);
    endFrame();
    // After the end of the frame the parent and the pool hold the first node. Once the parent lets
    // go, the pool is the only owner left, so the next pop takes the node back and hands it out
    // again.
    parent->removeChild(first);
    EXPECT_EQ(pool.pop(), first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(recycled, 1);
}

TEST_F(PoolTest, TwoPopsInARowNeverHandOutOneObjectTwice) {
    endFrame();
    stage::Node* a = pool.pop();
    endFrame(); // nobody took it: it is free again at the next pop
    // This instance is reused, so it no longer has the autorelease reference from its creation.
    // The pop that follows must still treat it as in use.
    stage::Node* again = pool.pop();
    EXPECT_EQ(again, a);
    // Popped in the same frame, before its user adds it anywhere.
    stage::Node* b = pool.pop();
    EXPECT_NE(b, again);
}

TEST_F(PoolTest, PushTakesTheInstanceOutOfTheHandedOutList) {
    const stage::RefPtr<stage::Node> parent = stage::Node::create();
    stage::Node* a = pool.pop();
    parent->addChild(a);
    // Pushed while the parent still holds it: push frees the instance on the caller's word,
    // without waiting for the other owner.
    pool.push(a, true);
    EXPECT_EQ(pool.handedOutCount(), 0u);
    EXPECT_EQ(pool.freeCount(), 1u);
    pool.push(a, true); // a second push of a free instance changes nothing
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(recycled, 1);
    parent->removeChild(a);
    endFrame();
    // Only the free queue holds it now; the check must not take it back twice.
    stage::Node* first = pool.pop();
    // The free queue is empty after the first pop and that instance is in use, so this one has to
    // be new. The recycle count stays at 1 because it went up at the push, not at the pop.
    stage::Node* second = pool.pop();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    EXPECT_EQ(recycled, 1);
}

// The user takes the instance out of the scene after the frame's autorelease
// and then pushes it: only the pool held it, and the push must not free it.
TEST_F(PoolTest, APushOfAnInstanceOnlyThePoolHoldsKeepsItAlive) {
    const stage::RefPtr<stage::Node> parent = stage::Node::create();
    stage::Node* a = pool.pop();
    // A mark to check that the same object comes back with its state; a new node could happen to
    // get the same address.
    a->setTag(7);
    parent->addChild(a);
    endFrame();
    parent->removeChild(a, false);
    ASSERT_EQ(a->getReferenceCount(), 1u) << "only the handed-out list holds it";
    // The only reference moves from one list to the other, so the free queue has to take its own
    // before the handed-out list drops the old one.
    pool.push(a, true);
    EXPECT_EQ(recycled, 1);
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the free queue holds it now";
    EXPECT_EQ(pool.pop(), a);
    EXPECT_EQ(a->getTag(), 7);
    EXPECT_EQ(made, 1);
}

TEST_F(PoolTest, ManyPushesAndPopsKeepTheListsBounded) {
    for (int round = 0; round < 100; ++round) {
        stage::Node* node = pool.pop();
        // Returned before the next pop, so one instance serves all 100 rounds and is counted once
        // in the sum of both lists.
        pool.push(node, true);
        endFrame();
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.handedOutCount() + pool.freeCount(), 1u);
}

TEST_F(PoolTest, AGivenCheckDecidesWhatIsUnused) {
    // Declared before the pool because the check reads it by reference.
    bool unused = false;
    ux::Pool<stage::Node> checked([] { return stage::Node::create(); }, nullptr,
                                  [&](stage::Node*) { return unused; });
    stage::Node* a = checked.pop();
    EXPECT_NE(checked.pop(), a);
    unused = true;
    EXPECT_EQ(checked.handedOutCount(), 2u);
    // No frame has ended, so both nodes still have their autorelease references. They move to the
    // free queue all the same, because the given check alone decides.
    checked.check_for_unused_instances();
    EXPECT_EQ(checked.handedOutCount(), 0u);
    EXPECT_EQ(checked.freeCount(), 2u);
}

TEST_F(PoolTest, DestroyingThePoolReleasesItsInstances) {
    stage::RefPtr<stage::Node> held;
    {
        ux::Pool<stage::Node> local([] { return stage::Node::create(); }, nullptr);
        held = local.pop();
        endFrame();
        // The two owners are held and the pool's list. Destroying the pool drops its share and
        // leaves the node alive with one reference.
        EXPECT_EQ(held->getReferenceCount(), 2u);
    }
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

} // namespace
