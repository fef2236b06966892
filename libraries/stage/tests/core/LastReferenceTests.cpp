// Actions and timers that hold the last reference to a node: the node dies
// while the action manager or the scheduler is tidying its lists, and its
// destructor reaches into those same lists.
#include "StageFixture.h"
#include "stage/actions/ActionManager.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/scene/Node.h"

#include <gtest/gtest.h>

namespace {

using stagetest::StageTest;

// A node that counts its living instances.
class Counted : public stage::Node {
public:
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static Counted* create() { return stage::create<Counted>(); }
};
int Counted::alive = 0;

class LastReferenceTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Counted::alive = 0;
        scene = runScene();
    }

    // A dialog in the scene with work of its own in flight: an action and a timer.
    Counted* openDialog() {
        Counted* dialog = Counted::create();
        scene->addChild(dialog);
        dialog->runAction(stage::MoveBy::create(10, {100, 0}));
        dialog->schedule([](float) {}, "blink", 0.5f);
        return dialog;
    }

    stage::Scene* scene = nullptr;
};

TEST_F(LastReferenceTest, ADialogClosedThroughASequenceThatHoldsItDiesOnceTheSequenceEnds) {
    Counted* dialog = openDialog();
    stage::Node* backdrop = stage::Node::create();
    scene->addChild(backdrop);
    stage::RefPtr<stage::Node> keep = dialog;
    backdrop->runAction(
        stage::Sequence::create({stage::DelayTime::create(0.1f),
                                 stage::CallFunc::create([keep] { keep->removeFromParent(); })}));
    keep = nullptr;
    runFrames(3); // the pool is drained: the sequence's function holds the dialog alone
    EXPECT_EQ(Counted::alive, 1);
    runFrames(10);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActionsInTarget(backdrop), 0u);
    runFrames(3);
}

TEST_F(LastReferenceTest, ATargetedActionThatHoldsTheLastReferenceReleasesItOnceFinished) {
    Counted* dialog = openDialog();
    stage::Node* backdrop = stage::Node::create();
    scene->addChild(backdrop);
    backdrop->runAction(stage::TargetedAction::create(dialog, stage::FadeOut::create(0.1f)));
    dialog->removeFromParentAndCleanup(false); // its own work goes on, held by the action
    dialog->runAction(stage::MoveBy::create(10, {100, 0}));
    runFrames(2);
    EXPECT_EQ(Counted::alive, 1);
    runFrames(10);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LastReferenceTest, AOneShotTimerWhoseFunctionHoldsTheNodeFreesItOnce) {
    Counted* dialog = openDialog();
    stage::RefPtr<stage::Node> keep = dialog;
    dialog->scheduleOnce([keep](float) { keep->removeFromParent(); }, "close", 0.1f);
    keep = nullptr;
    runFrames(3);
    EXPECT_EQ(Counted::alive, 1);
    runFrames(10);
    EXPECT_EQ(Counted::alive, 0);
    runFrames(3);
}

TEST_F(LastReferenceTest, ANodeRemovingItselfFromItsOwnCallbacksIsSafe) {
    Counted* byAction = openDialog();
    byAction->runAction(stage::Sequence::create(
        {stage::DelayTime::create(0.05f),
         stage::CallFunc::create([byAction] { byAction->removeFromParent(); }),
         stage::DelayTime::create(1)}));
    Counted* byTimer = openDialog();
    byTimer->schedule([byTimer](float) { byTimer->removeFromParent(); }, "close", 0.05f);
    Counted* byUpdate = openDialog();
    byUpdate->schedule([byUpdate](float) { byUpdate->removeFromParent(); }, "every frame", 0);
    runFrames(1);
    EXPECT_EQ(Counted::alive, 2); // the every-frame one went at once
    runFrames(10);
    EXPECT_EQ(Counted::alive, 0);
    runFrames(3);
}

TEST_F(LastReferenceTest, AnActionHoldingANodeWhoseTimerHoldsAnotherUnwindsBoth) {
    // Chains of last references: the action holds the first, whose timer holds the second.
    Counted* first = openDialog();
    Counted* second = openDialog();
    stage::RefPtr<stage::Node> keepSecond = second;
    first->schedule([keepSecond](float) {}, "hold", 1);
    keepSecond = nullptr;
    second->removeFromParentAndCleanup(false);
    stage::RefPtr<stage::Node> keepFirst = first;
    scene->runAction(stage::Sequence::create(
        {stage::DelayTime::create(0.05f),
         stage::CallFunc::create([keepFirst] { keepFirst->removeFromParent(); })}));
    keepFirst = nullptr;
    runFrames(2);
    EXPECT_EQ(Counted::alive, 2);
    runFrames(10);
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
