// The back key reaches the topmost running listener only: a dialog that
// mixes in the listener, or a scene's component when no dialog is open.

#include "DialogFixture.h"
#include "UXBackButtonComponent.h"
#include "UXBackButtonListener.h"
#include "stage/base/Log.h"
#include "stage/events/Event.h"
#include "stage/events/EventListener.h"

#include <gtest/gtest.h>

namespace uxtest {
namespace {

using Entries = std::vector<std::string>;

// Joins a dialog that keeps a journal with the back key listener, so presses appear in the same
// journal as the dialog's own events.
class BackDialog : public JournalDialog, public ux::BackButtonListener<BackDialog> {
public:
    BackDialog() : BackButtonListener(this) {}
    static BackDialog* create(std::string name, stagetest::Journal* journal) {
        return stage::create<BackDialog>(std::move(name), journal, stage::Size(300, 200), true,
                                         0.0f);
    }
    // It only notes the press and leaves the dialog open; a test that wants it closed has to call
    // hide().
    void onBackButtonPressed() override { note("back"); }
};

class BackKeyTest : public DialogTest {
protected:
    // After this a released key can end in two places besides a dialog: the scene's component or
    // the fallthrough listener. Exactly one entry in the journal therefore tells who got the key
    // and that nobody else did.
    void SetUp() override {
        DialogTest::SetUp();
        // Hears what nobody stopped, after the scene graph's listeners.
        fallthrough = stage::EventListenerKeyboard::create();
        fallthrough->onKeyReleased = [this](stage::KeyCode code, stage::Event*) {
            journal.add("passed on " + std::to_string(static_cast<int>(code)));
        };
        director().getEventDispatcher().addEventListenerWithFixedPriority(fallthrough.get(), 1);
        scene->addComponent(ux::BackButtonComponent::create([this] { journal.add("scene back"); }));
    }

    // Sends the press and then the release; the fallthrough listener notes the release alone, so
    // one call gives at most one entry from it.
    static void release(stage::KeyCode code) {
        director().handleKey(code, true);
        director().handleKey(code, false);
    }

    stage::RefPtr<stage::EventListenerKeyboard> fallthrough;
};

TEST_F(BackKeyTest, TheSceneAnswersWhenNoDialogIsOpenAndStopsTheKey) {
    release(stage::KeyCode::Back);
    // The missing "passed on" entry is the proof that the component stopped the key.
    EXPECT_EQ(journal.entries, Entries{"scene back"});
}

TEST_F(BackKeyTest, OtherKeysPassThroughUntouched) {
    release(static_cast<stage::KeyCode>(7));
    EXPECT_EQ(journal.entries, Entries{"passed on 7"});
}

TEST_F(BackKeyTest, OnlyTheUpperOfTwoStackedDialogsAnswers) {
    BackDialog* a = BackDialog::create("A", &journal);
    BackDialog* b = BackDialog::create("B", &journal);
    a->show();
    b->show();
    // Each of the two pushes needs a frame to finish; their notifications are then cleared away.
    runFrames(2);
    journal.clear();
    release(stage::KeyCode::Back);
    EXPECT_EQ(journal.entries, Entries{"B back"});
    b->hide();
    // One frame ends B's closing and wakes A, which was paused below it and could not answer
    // before.
    runFrames(1);
    journal.clear();
    release(stage::KeyCode::Back);
    EXPECT_EQ(journal.entries, Entries{"A back"});
}

TEST_F(BackKeyTest, AListenerWhoseNodeDoesNotRunLeavesTheKeyToTheNext) {
    // The dialog is kept alive but not shown, so its listener exists while its node is not
    // running. The key must go past it to the scene.
    const stage::RefPtr<BackDialog> idle(BackDialog::create("idle", &journal));
    release(stage::KeyCode::Back);
    EXPECT_EQ(journal.entries, Entries{"scene back"});
}

TEST_F(BackKeyTest, AComponentAttachedTwiceIsReportedAndStillAnswersOnce) {
    stage::LogCapture log;
    auto* component = ux::BackButtonComponent::create([this] { journal.add("node back"); });
    stage::Node* node = stage::Node::create();
    node->addComponent(component);
    scene->addChild(node);
    // Adding the node to the running scene has attached the component already, so this call is the
    // second time. It must not register another listener, or the key would be noted twice.
    component->onAttach();
    EXPECT_TRUE(log.contains("attached twice"));
    release(stage::KeyCode::Back);
    EXPECT_EQ(journal.entries, Entries{"node back"});
}

} // namespace
} // namespace uxtest
