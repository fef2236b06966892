/*
 * Runs the ux action builders on a node in a live scene and checks their length, the order of
 * their steps and where the node ends up. SetUp builds the scene, step makes actions that write
 * their name to the journal, and runFrames moves time forward so that the journal and the node's
 * position can be compared at chosen moments. Frame lengths of 0.1 s are passed where the moment
 * matters.
 */
#include "UXAction.h"

#include "StageFixture.h"

#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <gtest/gtest.h>

namespace {

using stagetest::StageTest;

// A node with a 100 x 100 parent in a running scene.
class ActionBuilderTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        stage::Scene* scene = runScene();
        parent = stage::Node::create();
        // With sides of 100, a fraction of 0.5 is 50 points, which keeps the expected positions of
        // the relative moves easy to derive.
        parent->setContentSize({100, 100});
        scene->addChild(parent);
        node = stage::Node::create();
        parent->addChild(node);
    }

    // A step that records its name when it runs and lasts `seconds`.
    stage::FiniteTimeAction* step(const std::string& name, float seconds = 0) {
        stage::FiniteTimeAction* call =
            stage::CallFunc::create([this, name] { journal.add(name); });
        if (seconds == 0) {
            return call;
        }
        // The delay comes first, so the name is recorded at the end of the step: step("a", 0.2f)
        // writes "a" after 0.2 s, not at its start.
        return stage::Sequence::createWithTwoActions(stage::DelayTime::create(seconds), call);
    }

    stage::Node* parent = nullptr;
    stage::Node* node = nullptr;
};

TEST_F(ActionBuilderTest, EmptySequenceFinishesAtOnce) {
    ux::Sequence* sequence = ux::Sequence::create();
    EXPECT_EQ(sequence->getDuration(), 0);
    node->runAction(sequence);
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionBuilderTest, OneStepRunsOnceForItsLength) {
    ux::Sequence* sequence = ux::Sequence::create()->then(step("a", 0.2f));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.2f);
    node->runAction(sequence);
    // Frames after the end would expose a repeated call as a second "a" in the journal.
    runFrames(30);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a"}));
}

TEST_F(ActionBuilderTest, DelayThenFunctionRunsAtTheSumOfTheSteps) {
    stage::MoveBy* move = stage::MoveBy::create(0.2f, {10, 0});
    bool called = false;
    ux::Sequence* sequence =
        ux::Sequence::create()->then(move)->delay(0.5f)->then([&] { called = true; });
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.7f);
    node->runAction(sequence);
    // The move ends at 0.2 s and the delay at 0.2 + 0.5 = 0.7 s, so at 0.6 s the node has arrived
    // but the function is still waiting.
    runFrames(6, 0.1f); // 0.6 s
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(node->getPosition().x, 10);
    runFrames(1, 0.1f); // 0.7 s
    EXPECT_TRUE(called);
}

TEST_F(ActionBuilderTest, FiveStepsNestAndRunInOrder) {
    ux::Sequence* sequence = ux::Sequence::create();
    for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) {
        // The returned pointer is ignored: then changes the sequence in place, so it can be
        // extended in a loop.
        sequence->then(step(name, 0.1f));
    }
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    node->runAction(sequence);
    runFrames(3, 0.1f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a1", "a2", "a3"}));
    // Six frames make 0.6 s, one more than the 0.5 s needed, so rounding in the summed frame times
    // cannot hide the last step.
    runFrames(3, 0.1f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
}

TEST_F(ActionBuilderTest, SpawnLastsAsLongAsItsLongestStepAndCallsAtTheStart) {
    // The function step has no length, so it fires in the first frame, while the other two record
    // their names at 0.3 s and 0.5 s.
    ux::Spawn* spawn = ux::Spawn::create()
                           ->with(step("short", 0.3f))
                           ->with(step("long", 0.5f))
                           ->with([this] { journal.add("start"); });
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    runFrames(1, 0.1f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start"}));
    runFrames(5, 0.1f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start", "short", "long"}));
}

// The null step is left out with the toolkit's check message; the steps
// around it still run, in order.
TEST_F(ActionBuilderTest, NullStepIsRefusedAndLogged) {
    stage::LogCapture log;
    // The cast picks the overload of then that takes an action, since then also accepts functions.
    ux::Sequence* sequence = ux::Sequence::create()
                                 ->then([&] { journal.add("before"); })
                                 ->then(static_cast<stage::FiniteTimeAction*>(nullptr))
                                 ->then([&] { journal.add("after"); });
    EXPECT_TRUE(log.contains("Assert failed: A null step."));
    // The two steps that remain are plain function calls, which add no time.
    EXPECT_EQ(sequence->getDuration(), 0);
    node->runAction(sequence);
    runFrames(1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"before", "after"}));
}

TEST_F(ActionBuilderTest, RelativeMovesAddUp) {
    node->setNormalizedPosition({0.2f, 0.2f});
    node->runAction(ux::RelativeMoveBy::create(1, {0.5f, 0}));
    runFrames(5, 0.1f);
    // The first move is only half done here, so both run together for the next 0.5 s. Each must
    // add its share to the current position; one that wrote start plus progress would wipe out the
    // other. The sums are 0.2 + 0.5 = 0.7 for x and 0.2 + 0.1 = 0.3 for y.
    node->runAction(ux::RelativeMoveBy::create(0.5f, {0, 0.1f}));
    runFrames(6, 0.1f);
    EXPECT_NEAR(node->getNormalizedPosition().x, 0.7f, 1e-5);
    EXPECT_NEAR(node->getNormalizedPosition().y, 0.3f, 1e-5);
    // A position in points counts as its fraction of the parent.
    node->setPosition({10, 10});
    // Ten points of 100 are the fraction 0.1; adding 0.5 gives 0.6, or 60 points.
    node->runAction(ux::RelativeMoveBy::create(0.1f, {0.5f, 0}));
    runFrames(1, 0.1f);
    EXPECT_NEAR(node->getPosition().x, 60, 1e-3);
}

TEST_F(ActionBuilderTest, RelativeMoveToEndsAtItsTarget) {
    node->setNormalizedPosition({0.1f, 0.9f});
    node->runAction(ux::RelativeMoveTo::create(1, {0.5f, 0.5f}));
    runFrames(11, 0.1f);
    EXPECT_NEAR(node->getNormalizedPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(node->getNormalizedPosition().y, 0.5f, 1e-5);
}

TEST_F(ActionBuilderTest, ReverseAndClone) {
    // This move never runs on a node, so the RefPtr is what keeps it alive across the frames until
    // it is cloned.
    const stage::RefPtr<ux::RelativeMoveBy> move = ux::RelativeMoveBy::create(0.4f, {0.3f, -0.1f});
    ux::RelativeMoveBy* back = move->reverse();
    EXPECT_FLOAT_EQ(back->getDuration(), 0.4f);
    node->setNormalizedPosition({0.5f, 0.5f});
    node->runAction(back);
    runFrames(5, 0.1f);
    // The reverse moves by (-0.3, 0.1), taking (0.5, 0.5) to (0.2, 0.6).
    EXPECT_NEAR(node->getNormalizedPosition().x, 0.2f, 1e-5);
    EXPECT_NEAR(node->getNormalizedPosition().y, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(move->clone()->getDuration(), 0.4f);

    stage::LogCapture log;
    // A move to a fixed target has no reverse: the result is null, and the last log line names the
    // function.
    EXPECT_EQ(ux::RelativeMoveTo::create(1, {0, 0})->reverse(), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("function:reverse"), std::string::npos);
}

TEST_F(ActionBuilderTest, MoveWithoutParentSizeStaysFinite) {
    parent->setContentSize({0, 0});
    node->setPosition({10, 10});
    node->runAction(ux::RelativeMoveBy::create(0.1f, {0.5f, 0.5f}));
    runFrames(2, 0.1f);
    // Dividing 10 points by a parent width of 0 would give infinity; isfinite rules out both that
    // and NaN.
    EXPECT_TRUE(std::isfinite(node->getNormalizedPosition().x));
}

} // namespace
