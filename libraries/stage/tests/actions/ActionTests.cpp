/*
 * Checks actions frame by frame on a node of a running scene. Time moves only through the seconds
 * passed to runFrame, so each expected value can be worked out by hand. Order is tested through
 * the fixture's journal: callbacks made by note() append to it while a frame steps the actions,
 * and the test compares the entries afterwards. Actions and nodes come out of create() with a
 * reference held by the autorelease pool, so tests that need one for longer, or that count
 * references, hold a RefPtr.
 */
#include "StageFixture.h"
#include "stage/actions/ActionManager.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using stagetest::frame;
using stagetest::StageTest;
using Names = std::vector<std::string>;

// Gives each test one plain node in a running scene. Both pointers are non-owning: the node
// belongs to the scene, and a test that removes it must hold its own reference before using it
// again.
class ActionTest : public StageTest {
protected:
    // The base has to go first, because it sets the view and starts the director that runScene
    // needs. The frame runScene plays has no length, so tests begin with no time spent.
    void SetUp() override {
        StageTest::SetUp();
        scene = runScene();
        node = addNode();
    }

    stage::Node* addNode() {
        stage::Node* added = stage::Node::create();
        scene->addChild(added);
        return added;
    }

    // The text is captured by value, since it is read frames later, while the fixture is captured
    // by pointer. The journal sits in the base fixture and so is still there if a callback runs
    // during TearDown.
    stage::CallFunc* note(const std::string& entry) {
        return stage::CallFunc::create([this, entry] { journal.add(entry); });
    }

    stage::Scene* scene = nullptr;
    stage::Node* node = nullptr;
};

// Card n is due at n x 0.01 s, so one frame covers several launches. A step that fell between two
// frames must be neither skipped nor repeated.
TEST_F(ActionTest, ASequenceShorterThanAFrameFiresEveryInstantStepOnceInOrder) {
    // Fifty-two launches 0.01 s apart, then a pause and a last call, as a deal does.
    std::vector<stage::FiniteTimeAction*> steps;
    for (int card = 0; card < 52; ++card) {
        steps.push_back(note("card " + std::to_string(card)));
        steps.push_back(stage::DelayTime::create(0.01f));
    }
    // The loop ends with a delay after card 51. Dropping it puts "last launched" at the same
    // moment as that card, 0.51 s, and "dealt" one second later at 1.51 s.
    steps.pop_back();
    steps.push_back(note("last launched"));
    steps.push_back(stage::DelayTime::create(1));
    steps.push_back(note("dealt"));
    node->runAction(stage::Sequence::create(steps));

    director().runFrame(frame); // 0.0167 s: cards 0 and 1
    EXPECT_EQ(journal.entries, (Names{"card 0", "card 1"}));
    // Card 21 is due at 0.21 s and card 22 at 0.22 s, so at 0.2167 s there are 22 entries,
    // counting card 0.
    director().runFrame(0.2f); // catches up to 0.2167 s
    EXPECT_EQ(journal.entries.size(), 22u);
    EXPECT_EQ(journal.entries.back(), "card 21");
    director().runFrame(5); // everything else, once each
    // The 52 cards plus the two closing notes. This is an ASSERT because the checks below index
    // the entries and would read past the end of a shorter list.
    ASSERT_EQ(journal.entries.size(), 54u);
    for (int card = 0; card < 52; ++card) {
        EXPECT_EQ(journal.entries[card], "card " + std::to_string(card));
    }
    EXPECT_EQ(journal.entries[52], "last launched");
    EXPECT_EQ(journal.entries[53], "dealt");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// runAction must not call anything back by itself, even if no time is needed. A frame of length 0
// is then enough to fire all three steps.
TEST_F(ActionTest, ZeroLengthSequencesStillWaitForTheNextFrame) {
    node->runAction(stage::Sequence::create({note("a"), note("b"), note("c")}));
    EXPECT_TRUE(journal.entries.empty());
    director().runFrame(0);
    EXPECT_EQ(journal.entries, (Names{"a", "b", "c"}));
}

// The targets are interleaved on purpose: stepping all actions of one node before those of the
// next would put "third" ahead of "second".
TEST_F(ActionTest, ActionsRunInCreationOrderAcrossTargets) {
    stage::Node* other = addNode();
    other->runAction(note("first, on the other node"));
    node->runAction(note("second, on the node"));
    other->runAction(note("third, on the other node"));
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"first, on the other node", "second, on the node",
                                      "third, on the other node"}));
}

// The inner action is added while the manager is stepping. It must not get a share of the current
// frame, or a callback that restarts itself could keep one frame going forever.
TEST_F(ActionTest, ActionsStartedDuringTheStepBeginNextFrame) {
    node->runAction(stage::CallFunc::create([this] {
        journal.add("outer");
        node->runAction(note("inner"));
    }));
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"outer"}));
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"outer", "inner"}));
}

TEST_F(ActionTest, RemovingTheTargetFromItsOwnCallbackEndsTheSequence) {
    // Without this the pool would keep the node alive past RemoveSelf and the test would not reach
    // the hard case, where the node dies while its own sequence is being stepped. From the next
    // frame on the node pointer dangles, so only the scene is used.
    stage::AutoreleasePool::getInstance().clear(); // the scene holds the only reference
    node->runAction(stage::Sequence::create({note("before"), stage::RemoveSelf::create(),
                                             note("after"), stage::MoveBy::create(1, {1, 1})}));
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"before"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u); // destroyed inside its own action
    // Further frames would show a manager that still held an entry for the destroyed node.
    runFrames(2);
}

// The other node's first sequence was created earlier, so it finishes before the stopper runs. Its
// second action is still waiting in the same frame and must be dropped, as must the rest of the
// sequence that is executing the callback.
TEST_F(ActionTest, StoppingFromInsideACallbackIsSafe) {
    stage::Node* other = addNode();
    other->runAction(stage::Sequence::create({note("other 1"), note("other 2")}));
    node->runAction(stage::Sequence::create({stage::CallFunc::create([&] {
                                                 journal.add("stopper");
                                                 node->stopAllActions();
                                                 other->stopAllActions();
                                             }),
                                             note("never")}));
    other->runAction(note("never either"));
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"other 1", "other 2", "stopper"}));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionCanRunAgainAfterItEnds) {
    // The reference keeps the action alive after the manager lets go of it at the end of the first
    // run.
    stage::RefPtr<stage::MoveBy> move = stage::MoveBy::create(0.5f, {10, 0});
    node->runAction(move.get());
    stage::LogCapture log;
    node->runAction(move.get()); // already running: refused
    EXPECT_TRUE(log.contains("running already"));
    // 40 frames of 1/60 s are about 0.67 s, past the 0.5 s duration. The second run starts from
    // where the node then stands, so x goes from 10 to 20, and the refused call has added nothing.
    runFrames(40);
    EXPECT_TRUE(node->getPosition().equals({10, 0}));
    node->runAction(move.get());
    runFrames(40);
    EXPECT_TRUE(node->getPosition().equals({20, 0}));
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    stage::Action* delay = stage::DelayTime::create(5);
    delay->setTag(3);
    node->runAction(delay);
    node->runAction(stage::DelayTime::create(5));
    EXPECT_EQ(node->getActionByTag(3), delay);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Halfway, each value is the mean of start and end: opacity (100 + 200) / 2 = 150. Colours are cut
// to whole numbers: from white, green is (255 + 200) / 2 = 227.5, giving 227. Scaling by a factor
// multiplies the start, so 2 becomes 3 across and 1 down. Rotation isn't wrapped, so 350 plus 20
// reads 370.
TEST_F(ActionTest, IntervalActionsReachTheirEndStates) {
    node->setPosition({10, 10});
    node->setScale(2);
    node->setRotation(350);
    node->setOpacity(100);
    node->runAction(stage::Spawn::create({
        stage::MoveTo::create(0.5f, {0, 100}),
        stage::ScaleBy::create(0.5f, 1.5f, 0.5f),
        stage::RotateTo::create(0.5f, 10), // the short way: +20 degrees
        stage::FadeTo::create(0.5f, 200),
        stage::TintTo::create(0.5f, {255, 200, 0}),
    }));
    director().runFrame(0.25f);
    EXPECT_TRUE(node->getPosition().equals({5, 55}));
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    EXPECT_EQ(node->getOpacity(), 150);
    EXPECT_EQ(node->getColor(), (stage::Color3B{255, 227, 127}));
    director().runFrame(0.25f);
    EXPECT_TRUE(node->getPosition().equals({0, 100}));
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    EXPECT_NEAR(node->getRotation(), 370, 1e-3);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getColor(), (stage::Color3B{255, 200, 0}));

    // Interval actions of no duration must land on their end values in a single frame, with no
    // division by the zero length. The turn is relative, taking 370 back to 360.
    node->runAction(
        stage::Sequence::create({stage::FadeOut::create(0), stage::ScaleTo::create(0, 1),
                                 stage::RotateBy::create(0, -10), stage::Place::create({7, 7})}));
    director().runFrame(0);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    EXPECT_TRUE(node->getPosition().equals({7, 7}));
    node->runAction(stage::FadeIn::create(1));
    director().runFrame(1);
    EXPECT_EQ(node->getOpacity(), 255);
}

// Each move adds its own share to the current position instead of writing start plus progress.
// After half a second the node is at (50, 25), the outside change lifts it to (50, 1025), and the
// second half adds (50, 25) again.
TEST_F(ActionTest, MovesByOthersAddUp) {
    node->runAction(stage::MoveBy::create(1, {100, 0}));
    node->runAction(stage::MoveBy::create(1, {0, 50}));
    director().runFrame(0.5f);
    node->setPosition(node->getPosition() + stage::Vec2(0, 1000));
    director().runFrame(0.5f);
    EXPECT_TRUE(node->getPosition().equals({100, 1050}));
}

// Two blinks in one second last 0.5 s each, hidden first and then shown. The samples at 0.2, 0.4,
// 0.6 and 0.8 s stay clear of the switches at 0.25, 0.5 and 0.75 s. The node starts hidden, so
// ending on "shown" would be wrong here.
TEST_F(ActionTest, BlinkEndsWithTheVisibilityItStartedWith) {
    node->setVisible(false);
    std::vector<bool> seen;
    node->runAction(stage::Blink::create(1, 2));
    for (int i = 0; i < 4; ++i) {
        director().runFrame(0.2f);
        seen.push_back(node->isVisible());
    }
    director().runFrame(0.2f);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(node->isVisible());
    node->runAction(stage::Sequence::create(
        {stage::Show::create(), stage::DelayTime::create(1), stage::Hide::create()}));
    director().runFrame(0.5f);
    EXPECT_TRUE(node->isVisible());
    director().runFrame(0.5f);
    EXPECT_FALSE(node->isVisible());
}

// The frames end at 0.1, 0.45 and 0.55 s. At 0.45 s the shorter delay is over but the longer one
// isn't, so "after" must still wait; it comes once 0.5 s has passed.
TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPartAndFiresInstantsAtOnce) {
    stage::Spawn* spawn = stage::Spawn::create(
        {stage::DelayTime::create(0.3f), stage::DelayTime::create(0.5f), note("at once")});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(stage::Sequence::create({spawn, note("after")}));
    director().runFrame(0.1f);
    EXPECT_EQ(journal.entries, (Names{"at once"}));
    director().runFrame(0.35f);
    EXPECT_EQ(journal.entries, (Names{"at once"}));
    director().runFrame(0.1f);
    EXPECT_EQ(journal.entries, (Names{"at once", "after"}));
}

// At 0.25 s the repeat has passed 0.1 and 0.2 s, hence two notes. The long frame then brings the
// third and last, ahead of the "cycle" notes because the repeat was started first. Restarting each
// cycle at a frame boundary would lose the remainder and miss x = 22.5.
TEST_F(ActionTest, RepeatAndRepeatForeverCarryTheRestOfAFrameIntoTheNextCycle) {
    node->runAction(stage::Repeat::create(
        stage::Sequence::create({stage::DelayTime::create(0.1f), note("r")}), 3));
    node->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::MoveBy::create(1, {10, 0}), note("cycle")})));
    director().runFrame(0.25f);
    EXPECT_EQ(journal.entries, (Names{"r", "r"}));
    director().runFrame(2.0f); // 2.25 s: two whole cycles and a quarter
    EXPECT_EQ(journal.entries, (Names{"r", "r", "r", "cycle", "cycle"}));
    EXPECT_TRUE(node->getPosition().equals({22.5f, 0}));

    // A cycle without length never uses up the rest of a frame, so carrying the rest over would
    // loop endlessly. One cycle per frame is the rule instead.
    stage::Node* spinner = addNode();
    spinner->runAction(stage::RepeatForever::create(stage::Sequence::create({note("spin")})));
    director().runFrame(frame); // a cycle of no time: once per frame
    director().runFrame(frame);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "spin"), 2);
    spinner->stopAllActions();
}

// The other node is never added to the scene. Its movement therefore comes from the action stepped
// on the first node, which itself must stay put.
TEST_F(ActionTest, TargetedActionRunsOnItsOwnTargetAndRetainsIt) {
    stage::RefPtr<stage::Node> other = stage::Node::create();
    stage::TargetedAction* targeted =
        stage::TargetedAction::create(other.get(), stage::MoveTo::create(1, {5, 5}));
    EXPECT_EQ(other->getReferenceCount(), 3u); // the pool, ours and the action's
    node->runAction(targeted);
    director().runFrame(1);
    EXPECT_TRUE(other->getPosition().equals({5, 5}));
    EXPECT_TRUE(node->getPosition().equals({0, 0}));
}

TEST_F(ActionTest, LongSequencesNestInPairsAndRunInOrder) {
    std::vector<stage::FiniteTimeAction*> steps;
    for (int i = 1; i <= 5; ++i) {
        steps.push_back(stage::Sequence::create(
            {stage::DelayTime::create(0.1f), note("step " + std::to_string(i))}));
    }
    stage::Sequence* sequence = stage::Sequence::create(steps);
    // The tolerance allows for rounding, as the total is summed from float durations of 0.1 s.
    EXPECT_NEAR(sequence->getDuration(), 0.5f, 1e-5);
    node->runAction(sequence);
    director().runFrame(0.35f);
    EXPECT_EQ(journal.entries, (Names{"step 1", "step 2", "step 3"}));
    director().runFrame(0.2f);
    EXPECT_EQ(journal.entries.back(), "step 5");

    // An empty list and a null entry both give nullptr, with one logged line each, so callers have
    // to check the result when the list is built at run time.
    stage::LogCapture log;
    EXPECT_EQ(stage::Sequence::create({}), nullptr);
    EXPECT_EQ(stage::Spawn::create({note("x"), nullptr}), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

// A second init has to release the pair from the first. The first action is passed in both times,
// so a missed release would show as a count of 4. Once running, the sequence refuses and keeps its
// old pair, which is why the order stays "a", "b".
TEST_F(ActionTest, TwoActionSequencesCanBeInitialisedAgainBeforeTheyRun) {
    stage::RefPtr<stage::FiniteTimeAction> a = note("a");
    stage::RefPtr<stage::FiniteTimeAction> b = note("b");
    stage::Sequence* sequence = stage::Sequence::createWithTwoActions(stage::DelayTime::create(0),
                                                                      stage::DelayTime::create(0));
    EXPECT_TRUE(sequence->initWithTwoActions(a.get(), stage::DelayTime::create(0)));
    EXPECT_TRUE(sequence->initWithTwoActions(a.get(), b.get()));
    EXPECT_EQ(a->getReferenceCount(), 3u); // the pool's, ours and the sequence's, once
    node->runAction(sequence);
    EXPECT_FALSE(sequence->initWithTwoActions(b.get(), a.get())); // running
    director().runFrame(frame);
    EXPECT_EQ(journal.entries, (Names{"a", "b"}));
}

// Paused time isn't saved up: after three paused frames, half a second gives exactly half of the
// 60 points.
TEST_F(ActionTest, ActionsOfAPausedOrDetachedNodeWait) {
    node->runAction(stage::MoveBy::create(1, {60, 0}));
    node->pause();
    runFrames(3);
    EXPECT_TRUE(node->getPosition().equals({0, 0}));
    node->resume();
    director().runFrame(0.5f);
    EXPECT_TRUE(node->getPosition().equals({30, 0}));
    // The scene drops its reference on removal, and the position is still read afterwards.
    stage::RefPtr<stage::Node> keep = node;
    scene->removeChild(node, false); // kept but no longer running
    runFrames(3);
    EXPECT_TRUE(node->getPosition().equals({30, 0}));
}

// One point on a curve: the progress put in, from 0 to 1, and the eased value expected, which may
// lie outside that range.
struct EaseCase {
    const char* name;
    std::function<stage::EaseAction*(stage::FiniteTimeAction*)> make;
    float progress;
    float expected;
};

TEST_F(ActionTest, EasingCurves) {
    // The ease-in values are powers of the progress: 0.5 squared is 0.25, and 0.25 to the power
    // 1.5 is 0.125. Elastic out is a decaying sine around 1: at 0.1 with period 0.3 the decay and
    // the sine are both 0.5, giving 1 + 0.25.
    const std::vector<EaseCase> cases = {
        {"ease in rate 2", [](auto* a) { return stage::EaseIn::create(a, 2); }, 0.5f, 0.25f},
        {"ease in rate 1.5", [](auto* a) { return stage::EaseIn::create(a, 1.5f); }, 0.25f, 0.125f},
        {"back in dips below 0", [](auto* a) { return stage::EaseBackIn::create(a); }, 0.25f,
         -0.0641366f},
        {"back in ends at 1", [](auto* a) { return stage::EaseBackIn::create(a); }, 1, 1},
        {"elastic out overshoots", [](auto* a) { return stage::EaseElasticOut::create(a, 0.3f); },
         0.1f, 1.25f},
        {"elastic out, period 1", [](auto* a) { return stage::EaseElasticOut::create(a, 1); }, 0.5f,
         1.03125f},
        {"elastic out ends at 1", [](auto* a) { return stage::EaseElasticOut::create(a, 1); }, 1,
         1},
        {"elastic in-out midpoint",
         [](auto* a) { return stage::EaseElasticInOut::create(a, 0.3f); }, 0.5f, 0.5f},
        {"elastic in-out near start",
         [](auto* a) { return stage::EaseElasticInOut::create(a, 0.3f); }, 0.1f, -0.0009766f},
    };
    // The curve is asked directly, without running the action, so a failure here points to the
    // formula and not to the stepping.
    for (const EaseCase& c : cases) {
        stage::EaseAction* ease = c.make(stage::MoveBy::create(1, {100, 0}));
        EXPECT_NEAR(ease->ease(c.progress), c.expected, 1e-5) << c.name;
    }
    // Shows that the eased value reaches the wrapped action: half the time at rate 2 is a quarter
    // of the 100 points.
    node->runAction(stage::EaseIn::create(stage::MoveBy::create(1, {100, 0}), 2));
    director().runFrame(0.5f);
    EXPECT_TRUE(node->getPosition().equals({25, 0}));
}

} // namespace
