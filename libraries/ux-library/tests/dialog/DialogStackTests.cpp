// The dialog stack stepped frame by frame: queued requests, the lock while a
// transition runs, what is paused below, the callbacks in order, the pruning
// of replaced scenes' trees, and the requests that could never run.

#include "DialogFixture.h"
#include "UXDialogComponent.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/events/Event.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace uxtest {
namespace {

using Entries = std::vector<std::string>;
using ux::dialog::DialogComponent;

// Follows two pushes step by step. The first starts inside show() itself, the second stays in the
// queue, and each ends in a later frame.
TEST_F(DialogTest, ASecondDialogWaitsForTheFirstAndHangsBelowItsContainer) {
    JournalDialog* a = dialog("A");
    JournalDialog* b = dialog("B");
    // Records A's state at the moment B starts. The answer "no" shows that B's push begins before
    // A's completion has marked A active.
    b->addDialogWillShowCallback(
        [&](Dialog*) { journal.add(std::string("A active: ") + (a->isActive() ? "yes" : "no")); });
    a->show();
    b->show();
    EXPECT_EQ(journal.entries, Entries{"A will show"});
    EXPECT_TRUE(tree().isLocked());
    EXPECT_EQ(a->getDialogLevel(), 1u);
    // A waiting dialog has no level of its own yet; it gets the number 2 when its push has gone
    // through.
    EXPECT_EQ(b->getDialogLevel(), Dialog::TopLevel);
    EXPECT_EQ(a->getContainer()->getParent(), scene);
    EXPECT_EQ(a->getContainer()->getLocalZOrder(), Dialog::ContainerLocalZOrder);
    EXPECT_FALSE(a->isActive());

    runFrames(1); // A's push ends and B's starts inside A's completion
    EXPECT_EQ(journal.entries,
              (Entries{"A will show", "A did show", "B will show", "A active: no"}));
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(b->getContainer()->getParent(), a->getContainer());
    // A is paused although B's container hangs below A's container: the pause covers A but leaves
    // out the dialog on top.
    EXPECT_TRUE(a->isPaused());
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(b->isPaused());

    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "B did show");
    EXPECT_TRUE(b->isActive());
    EXPECT_FALSE(tree().isLocked());
    EXPECT_EQ(manager().getTopDialogLevel(), 2u);
    EXPECT_EQ(manager().getTopDialog(), b);
    EXPECT_EQ(manager().getDialog(1), a);
    EXPECT_EQ(b->getDialogLevel(), 2u);
    // With dialogs open, a level above the top one throws; it does not give null.
    EXPECT_THROW(manager().getDialog(3), std::out_of_range);
}

TEST_F(DialogTest, ADialogWithoutTransitionsStillOpensInALaterFrame) {
    JournalDialog* a = dialog("A");
    a->show();
    EXPECT_EQ(journal.entries, Entries{"A will show"});
    // Even with nothing to animate, the end of the push comes with the next frame, so code after
    // show() cannot count on an open dialog.
    runFrames(1);
    EXPECT_EQ(journal.entries, (Entries{"A will show", "A did show"}));
}

TEST_F(DialogTest, TransitionsRunOneAtATimeWhileTheTreeIsLocked) {
    JournalDialog* a = dialog("A");
    a->addShowingTransition(stage::DelayTime::create(0.1f));
    a->addShowingTransition(stage::ScaleBy::create(0.1f, 2));
    JournalDialog* b = dialog("B");
    a->show();
    // Read after show(), because show() itself sets the scale that the transition then doubles.
    const float scale = a->getScale();
    b->show();
    // The two transitions run one after the other and need 0.2 s. Three frames make 0.18 s, so the
    // tree is still locked; the fourth reaches 0.24 s, ends A's push and starts B's. Side by side
    // they would have ended after 0.1 s.
    runFrames(3, 0.06f);
    EXPECT_TRUE(tree().isLocked());
    EXPECT_EQ(journal.entries, Entries{"A will show"});
    runFrames(1, 0.06f);
    EXPECT_EQ(journal.entries, (Entries{"A will show", "A did show", "B will show"}));
    EXPECT_FLOAT_EQ(a->getScale(), scale * 2);
}

TEST_F(DialogTest, ARequestQueuedTwiceCountsOnce) {
    JournalDialog* a = dialog("A");
    JournalDialog* b = dialog("B");
    a->show();
    b->show();
    // The level differs from the first request, yet it is the same dialog, so the queue still
    // holds one entry. A's push is already running and is not counted there.
    b->show(2);
    EXPECT_EQ(tree().getCommandQueue().size(), 1u);
    runFrames(3);
    EXPECT_EQ(manager().getTopDialogLevel(), 2u);
}

TEST_F(DialogTest, APopWaitsUntilTheDialogsAboveHaveClosed) {
    JournalDialog* a = dialog("A");
    JournalDialog* b = dialog("B");
    a->show();
    b->show();
    runFrames(2);
    journal.clear();
    // A is not on top, so its request stays in the queue and nothing is notified. B's later
    // request can run at once and passes it; when B has closed, A's starts in the same frame.
    a->hide();
    runFrames(3);
    EXPECT_TRUE(journal.entries.empty());
    b->hide();
    EXPECT_EQ(journal.entries, Entries{"B will hide"});
    runFrames(1);
    EXPECT_EQ(journal.entries, (Entries{"B will hide", "B did hide", "A will hide"}));
    EXPECT_FALSE(a->isPaused()); // resumed when B closed
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A did hide");
    EXPECT_EQ(manager().getTopDialogLevel(), 0u);
    EXPECT_FALSE(scene->isPaused());
}

// The pop cannot run while the push holds the lock, so it waits and starts inside the push's
// completion.
TEST_F(DialogTest, AHideWhileShowingRunsRightAfterTheShowing) {
    JournalDialog* a = dialog("A");
    a->show();
    a->hide();
    runFrames(1);
    EXPECT_EQ(journal.entries, (Entries{"A will show", "A did show", "A will hide"}));
    EXPECT_TRUE(a->isActive()); // marked active after its pop started
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A did hide");
}

TEST_F(DialogTest, ExplicitLevelsWaitForTheirPlace) {
    JournalDialog* a = dialog("A");
    JournalDialog* b = dialog("B");
    // Level 2 needs a dialog at level 1, so this request waits until A is open.
    b->show(2);
    EXPECT_TRUE(journal.entries.empty());
    a->show();
    runFrames(1);
    EXPECT_EQ(journal.entries, (Entries{"A will show", "A did show", "B will show"}));
    runFrames(1);
    JournalDialog* c = dialog("C"); // made now: the end of a frame drains what was made before
    // Level 1 is taken by A, so C waits through B's closing and starts in the very frame in which
    // A has closed.
    c->show(1);
    b->hide();
    runFrames(1);
    a->hide();
    runFrames(1);
    EXPECT_EQ(journal.entries,
              (Entries{"A will show", "A did show", "B will show", "B did show", "B will hide",
                       "B did hide", "A will hide", "A did hide", "C will show"}));
}

TEST_F(DialogTest, WithNoDialogOpenTheStackIsEmptyAndAPopDoesNothing) {
    EXPECT_EQ(manager().getTopDialogLevel(), 0u);
    EXPECT_EQ(manager().getTopDialog(), nullptr);
    // On an empty stack the answer is null, unlike the exception for a level above an open dialog.
    EXPECT_EQ(manager().getDialog(1), nullptr);
    manager().popDialog();
    runFrames(1);
    EXPECT_TRUE(tree().getCommandQueue().empty());
    EXPECT_FALSE(tree().isLocked());
}

TEST_F(DialogTest, AReplacedScenesTreeGoesTheFrameAfterTheSceneWasReleased) {
    JournalDialog* a = dialog("A");
    bool destroyed = false;
    a->noteDestructionIn(&destroyed);
    a->show();
    runFrames(1);
    ASSERT_EQ(manager().getTreeCount(), 1u);
    // The old scene is not closed dialog by dialog: its tree goes as a whole, and A with it.
    director().replaceScene(stage::Scene::create());
    runFrames(1); // the director lets the old scene go; the manager still holds it
    EXPECT_EQ(manager().getTreeCount(), 1u);
    EXPECT_FALSE(destroyed);
    runFrames(1);
    EXPECT_EQ(manager().getTreeCount(), 0u);
    EXPECT_TRUE(destroyed);
}

// The game removes a dialog while it opens: its push never ends, but the
// tree lets go of it, wakes what it paused and goes on with the next dialog.
TEST_F(DialogTest, RemovingADialogDuringItsTransitionLeavesTheTreeUsable) {
    JournalDialog* a = dialog("A");
    // One second is far longer than the two frames below, so the removal falls in the middle of
    // the push.
    a->addShowingTransition(stage::DelayTime::create(1));
    JournalDialog* b = dialog("B");
    a->show();
    b->show();
    runFrames(2);
    a->getContainer()->removeFromParentAndCleanup(true);
    // A gets neither "did show" nor a hide notification when it is lost. B's push starts within
    // the removal call, before another frame has run.
    EXPECT_EQ(journal.entries, (Entries{"A will show", "B will show"}));
    EXPECT_EQ(tree().getTopDialog(), b);
    EXPECT_EQ(tree().getLevel(), 1u);
    EXPECT_EQ(b->getContainer()->getParent(), scene);
    runFrames(1);
    EXPECT_FALSE(tree().isLocked());
    EXPECT_EQ(journal.entries.back(), "B did show");
}

// However a dialog's container leaves the scene (with or without clean-up,
// by itself or by its parent), while it opens, while it is open or while it
// closes, the tree lets go of it: the next dialog opens on the scene, and
// what the lost dialog paused wakes up. Leaving without clean-up pauses the
// container, so its transition would never end on its own.
TEST_F(DialogTest, ADialogWhoseContainerLeavesTheSceneIsLetGoHoweverItLeaves) {
    using Removal = std::function<void(stage::Node*)>;
    // The last way ignores its argument and empties the whole scene, which takes the container
    // along with everything else.
    const std::pair<const char*, Removal> ways[] = {
        {"with clean-up", [](stage::Node* c) { c->removeFromParentAndCleanup(true); }},
        {"without clean-up", [](stage::Node* c) { c->removeFromParentAndCleanup(false); }},
        {"by its parent", [this](stage::Node* c) { scene->removeChild(c, false); }},
        {"with all of its parent's children",
         [this](stage::Node*) { scene->removeAllChildrenWithCleanup(false); }},
    };
    enum class When { Opening, Open, Closing };
    // Three moments times four ways make twelve rounds on one scene. Each round must therefore end
    // with an empty stack and a cleared journal, or the next would start from a wrong state.
    for (const When when : {When::Opening, When::Open, When::Closing}) {
        for (const auto& [how, remove] : ways) {
            SCOPED_TRACE(std::string(how) + (when == When::Opening ? ", opening"
                                             : when == When::Open  ? ", open"
                                                                   : ", closing"));
            JournalDialog* a = dialog("A");
            // For the opening rounds the delay of 1 s keeps the push running when the container is
            // removed; otherwise 0 lets A open within one frame. The hiding delay catches the
            // closing in progress in the same way.
            a->addShowingTransition(stage::DelayTime::create(when == When::Opening ? 1 : 0));
            a->addHidingTransition(stage::DelayTime::create(1));
            a->show();
            runFrames(when == When::Opening ? 2 : 1);
            if (when == When::Closing) {
                a->hide();
                runFrames(2);
            }
            // The last check of a round, that the scene is awake again, means something only if A
            // had paused it.
            ASSERT_TRUE(scene->isPaused());
            // Made anew in each round, so the message found below belongs to this removal.
            stage::LogCapture log;
            remove(a->getContainer());
            JournalDialog* b = dialog("B");
            b->show();
            runFrames(3);
            EXPECT_FALSE(tree().isLocked());
            EXPECT_EQ(tree().getLevel(), 1u);
            EXPECT_EQ(tree().getTopDialog(), b);
            EXPECT_EQ(b->getContainer()->getParent(), scene);
            EXPECT_EQ(journal.entries.back(), "B did show");
            EXPECT_TRUE(log.contains("left the scene without closing"));
            b->hide();
            runFrames(2);
            EXPECT_EQ(tree().getLevel(), 0u);
            EXPECT_FALSE(scene->isPaused()) << "what A paused is awake again";
            journal.clear();
        }
    }
}

// What lies below the top dialog is paused, and only what its push paused
// is resumed: a node the game paused on purpose stays paused.
TEST_F(DialogTest, TheSceneBelowPausesAndResumesExceptWhatWasPausedBefore) {
    // The four nodes cover the cases: ticking is paused by the push, held was paused before it,
    // free is exempt through a bare component, and watched is exempt too but is told about the
    // pause and the resume.
    int ticks = 0;
    stage::Node* ticking = stage::Node::create();
    scene->addChild(ticking);
    ticking->schedule([&](float) { ++ticks; }, "tick");
    stage::Node* held = stage::Node::create();
    scene->addChild(held);
    held->pause();
    int freeTicks = 0;
    stage::Node* free = stage::Node::create();
    free->addComponent(DialogComponent::create());
    free->schedule([&](float) { ++freeTicks; }, "tick");
    scene->addChild(free);
    stage::Node* watched = stage::Node::create();
    watched->addComponent(
        DialogComponent::create()
            ->setPauseCallback([&](Dialog*) { journal.add("watched paused"); })
            ->setResumeCallback([&](Dialog*) { journal.add("watched resumed"); }));
    scene->addChild(watched);

    JournalDialog* a = dialog("A");
    a->show();
    // The pausing is part of show() itself, right after the notification and before any frame.
    EXPECT_EQ(journal.entries, (Entries{"A will show", "watched paused"}));
    runFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(freeTicks, 3);
    EXPECT_FALSE(free->isPaused());
    EXPECT_FALSE(watched->isPaused());
    a->hide();
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A did hide");
    // The nodes below wake before the dialog reports that it is hidden, so code in the did-hide
    // step finds them running.
    EXPECT_EQ(journal.entries[journal.entries.size() - 2], "watched resumed");
    runFrames(2);
    // One tick in the closing frame and two in the frames after it.
    EXPECT_EQ(ticks, 3); // from the frame A closed in on
    EXPECT_TRUE(held->isPaused());
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(DialogTest, CallbacksRunByPriorityAndThoseAddedMeanwhileRunNextTime) {
    JournalDialog* a = dialog("A");
    // Nothing else keeps the dialog once it has closed, and this test shows it a second time.
    const stage::RefPtr<JournalDialog> keep(a);
    auto note = [&](std::string text) {
        // The text is copied into the callback, which runs long after the parameter of note is
        // gone.
        return [&, text](Dialog*) {
            journal.add(text);
        };
    };
    a->addDialogWillShowCallback(note("5a"), 5)
        ->addDialogWillShowCallback(note("-1"), -1)
        ->addDialogWillShowCallback(note("5b"), 5)
        ->addDialogWillShowCallback(note("0"), 0)
        ->addDialogWillShowCallback(
            [&](Dialog* self) {
                journal.add("1");
                // Its priority of -2 would put it first, but the run in progress does not see it.
                // The second show() calls it before -1, and the copy added during that run waits
                // in turn.
                self->addDialogWillShowCallback(note("added"), -2);
            },
            1);
    a->addDialogDidHideCallback(note("closed"));
    a->show();
    EXPECT_EQ(journal.entries, (Entries{"A will show", "-1", "0", "1", "5a", "5b"}));
    a->hide();
    runFrames(2);
    EXPECT_EQ(journal.entries.back(), "closed");
    journal.clear();
    a->show();
    EXPECT_EQ(journal.entries, (Entries{"A will show", "added", "-1", "0", "1", "5a", "5b"}));
}

TEST_F(DialogTest, ATapOutsideClosesOnlyAnActiveDialog) {
    JournalDialog* a = dialog("A");
    a->setTouchEnabled(true);
    a->setPosition({240, 160});
    // Both phases at one point, with no movement between them.
    auto tap = [](stage::Vec2 at) {
        auto& events = director().getEventDispatcher();
        events.dispatchTouch(stage::TouchPhase::Began, 1, at);
        events.dispatchTouch(stage::TouchPhase::Ended, 1, at);
    };
    a->show();
    // The push has not ended, so the tap is ignored; it is not kept for later either, as the
    // dialog is open after the next frame.
    tap({10, 10}); // while showing: inactive
    runFrames(1);
    ASSERT_TRUE(a->isActive());
    tap({240, 160}); // inside
    EXPECT_EQ(journal.entries.back(), "A did show");
    // At a scale of 1.04 the dialog covers about 84 to 396 across and 56 to 264 up, so this point
    // lies outside. The closing starts within the tap, without a frame between.
    tap({10, 10});
    EXPECT_EQ(journal.entries.back(), "A will hide");
}

// One row: what the dialog is given, and the scale that show() must set on the window of 480 x
// 320.
struct ScaleCase {
    stage::Size content;
    bool autoScale;
    float fixedRatio;
    float scale;
};

TEST_F(DialogTest, ShowScalesToAShareOfTheWindow) {
    // For 300 x 200 both sides give 480 / 300 = 320 / 200 = 1.6. Then 0.65 x 1.6 = 1.04, 0.9 x 1.6
    // = 1.44 and 0.9 x 1.04 = 0.936. For 1000 x 1000 the larger ratio, 480 / 1000 = 0.48, is
    // expected. Without a width there is just 320 / 100 = 3.2, and 0.65 of that is 2.08.
    const ScaleCase cases[] = {
        {{300, 200}, true, 0, 1.04f},     // 0.65 of the limiting side
        {{300, 200}, false, 0.9f, 1.44f}, // the fixed share alone
        {{300, 200}, true, 0.9f, 0.936f}, // both: the fixed share of 1.04
        {{300, 200}, true, 1.2f, 1.04f},  // both, but 1.04 is below 1.2
        {{1000, 1000}, true, 0, 0.48f},   // too large: the covering scale stays
        {{0, 100}, true, 0, 2.08f},       // no width: the height decides
    };
    for (const ScaleCase& c : cases) {
        auto* d = JournalDialog::create("D", &journal, c.content, c.autoScale, c.fixedRatio);
        d->show();
        EXPECT_NEAR(d->getScale(), c.scale, 1e-5f)
            << c.content.width << " x " << c.content.height << " " << c.fixedRatio;
        // The hide waits for the push, so it takes two frames to empty the stack; the next case
        // then starts on the bare scene.
        d->hide();
        runFrames(2);
    }
}

TEST_F(DialogTest, ADialogWithoutSizeKeepsItsScale) {
    stage::LogCapture log;
    auto* empty = JournalDialog::create("E", &journal, {0, 0});
    empty->show();
    // There is no side to divide the window by, so the scale stays at 1 and the log says why.
    EXPECT_EQ(empty->getScale(), 1);
    EXPECT_TRUE(log.contains("has no content size"));
}

// The requests that could never run are refused instead of kept.
TEST_F(DialogTest, ASecondHideWhileHidingIsDroppedAndTheDialogGoes) {
    JournalDialog* a = dialog("A");
    bool destroyed = false;
    // The flag shows that no request is left over: one kept in the queue could never run.
    a->noteDestructionIn(&destroyed);
    a->show();
    runFrames(1);
    a->hide();
    // Called directly, since the point is a closing request from another source and not the hit
    // test.
    a->onClickedOutside(); // a tap while it closes
    a->hide();
    EXPECT_TRUE(tree().getCommandQueue().empty());
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A did hide");
    EXPECT_TRUE(destroyed);
}

TEST_F(DialogTest, ShowingAnOpenDialogAgainIsRefused) {
    stage::LogCapture log;
    JournalDialog* a = dialog("A");
    a->show();
    // Refused twice for different reasons: here the push is still running, and below the dialog is
    // open. Neither request may stay in the queue or run the opening again.
    a->show(); // while its push runs
    runFrames(1);
    a->show(); // while it is open
    runFrames(2);
    EXPECT_TRUE(log.contains("is open already"));
    EXPECT_EQ(a->getContainer()->getParent(), scene);
    EXPECT_EQ(manager().getTopDialogLevel(), 1u);
    EXPECT_TRUE(tree().getCommandQueue().empty());
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "A will show"), 1);
}

TEST_F(DialogTest, ADialogCanOpenAgainRightAfterClosing) {
    JournalDialog* a = dialog("A");
    a->show();
    runFrames(1);
    a->hide();
    // A show during the closing is a new opening and is kept. The hide after it belongs to that
    // opening, so it is kept as well, unlike a second hide with no show in between.
    a->show();
    a->hide();
    runFrames(1);
    // The end of the closing and the start of the new opening fall in the same frame; the queued
    // hide then follows when that opening ends.
    EXPECT_EQ(journal.entries,
              (Entries{"A will show", "A did show", "A will hide", "A did hide", "A will show"}));
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A will hide");
    runFrames(1);
    EXPECT_EQ(journal.entries.back(), "A did hide");
    EXPECT_EQ(manager().getTopDialogLevel(), 0u);
}

TEST_F(DialogTest, APushWithoutShowGivesTheDialogAContainer) {
    JournalDialog* a = dialog("A");
    // Goes to the manager directly; the dialog must still get a container on the scene that is as
    // wide as the window.
    manager().pushDialog(a);
    ASSERT_NE(a->getContainer(), nullptr);
    EXPECT_EQ(a->getContainer()->getParent(), scene);
    EXPECT_EQ(a->getContainer()->getContentSize().width, 480);
    // A null dialog is ignored and does not disturb A's push, which ends in the next frame.
    manager().pushDialog(nullptr);
    runFrames(1);
    EXPECT_TRUE(a->isActive());
}

TEST_F(DialogTest, APopOfADialogNeverShownIsDropped) {
    JournalDialog* a = dialog("A");
    // A is neither open nor waiting to open, so there is nothing this request could ever close.
    a->hide();
    EXPECT_TRUE(tree().getCommandQueue().empty());
    JournalDialog* b = dialog("B");
    // No dialog is at level 1, so the push waits. The hide after it is kept because the push could
    // still run, which makes two entries.
    b->show(2);
    b->hide(); // queued to open: its pop waits with it
    EXPECT_EQ(tree().getCommandQueue().size(), 2u);
}

} // namespace
} // namespace uxtest
