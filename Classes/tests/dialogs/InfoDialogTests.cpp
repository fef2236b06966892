// The info and waiting dialogs read from their shipped scene files: the
// button layout by count, what the buttons and the back key do, one
// backdrop however often a dialog is shown, and the waiting indicator's spin.

#include "DialogsFixture.h"
#include "UXButton.h"
#include "common/DialogBackdrop.h"
#include "common/InfoDialog.h"
#include "common/MultilingualLabel.h"
#include "common/WaitingDialog.h"
#include "common/WaitingSprite.h"
#include "stage/base/Log.h"
#include "stage/events/Event.h"
#include "stage/render/Sprite.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::InfoDialog;
using Strings = std::vector<std::string>;

// The tests drive the dialogs by hand: each shows one at top level, steps frames so that opening
// and closing can finish, then reads the open level, the recorded sounds or the press counts. The
// dialogs are held in RefPtr because the tests hide them and still read or show them afterwards.
class InfoDialogTest : public gametest::DialogsTest {
protected:
    // An info dialog with `count` buttons, each counting its presses.
    stage::RefPtr<InfoDialog> dialogWith(unsigned count) {
        stage::RefPtr<InfoDialog> dialog(InfoDialog::openNode());
        EXPECT_TRUE(dialog);
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // noted and an empty pointer goes back; callers therefore assert on the result first.
        if (!dialog) {
            return dialog;
        }
        dialog->setContent("info_dialog_no_ads");
        // Two keys and two counters bound `count` to 0, 1 or 2; a larger value would read past
        // this array.
        const char* keys[] = {"info_dialog_yes", "info_dialog_no"};
        for (unsigned i = 0; i < count; ++i) {
            // The index is captured by value, so each button keeps its own counter after the loop
            // has moved on.
            dialog->addButton(keys[i], [this, i] { ++presses[i]; });
        }
        return dialog;
    }
    // Calls the button's listener directly, without a touch or hit test. A failed assertion here
    // leaves only this helper, and the calling test goes on.
    static void click(ux::detail::ButtonEx* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->getClickListener());
        button->getClickListener()(button);
    }
    // How many backdrop layers the dialog's container holds.
    static int backdropsOf(ux::dialog::Dialog* dialog) {
        int count = 0;
        // Without a container the answer is 0, which the callers' check for exactly 1 reports as a
        // failure.
        if (stage::Node* container = dialog->getContainer()) {
            for (stage::Node* child : container->getChildren()) {
                count += child->getName() == kartoval::DialogBackdrop::LayerName;
            }
        }
        return count;
    }

    // Zero at the start of each test, since the framework builds a new fixture object for each,
    // but summed over all dialogs a single test opens.
    int presses[2] = {0, 0};
};

TEST_F(InfoDialogTest, TheSceneFileBindsEveryMember) {
    const auto dialog = dialogWith(2);
    ASSERT_TRUE(dialog);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_NE(dialog->getButton(i), nullptr);
        EXPECT_NE(dialog->getButtonLabel(i), nullptr);
    }
    ASSERT_NE(dialog->getDescription(), nullptr);
    EXPECT_EQ(dialog->getDescription()->getText(),
              "Hiện chưa có video nào. Bạn vui lòng thử lại sau nhé.");
    // Labels follow the order of the addButton calls. The Vietnamese words rely on the language in
    // force after SetUp, as this test switches none.
    EXPECT_EQ(dialog->getButtonLabel(0)->getString(), "Có");
    EXPECT_EQ(dialog->getButtonLabel(1)->getString(), "Không");
}

TEST_F(InfoDialogTest, TheButtonsStandByTheirCount) {
    struct Case {
        unsigned count;
        bool leftVisible, rightVisible;
        stage::Vec2 left, right;
    };
    // The x values are offsets from the dialog's middle: a pair stands at -45 and 45, while a lone
    // button moves from -45 to 0 to be centred.
    const Case cases[] = {
        {0, false, false, {-45, 30}, {45, 30}},
        {1, true, false, {0, 30}, {45, 30}}, // the right one keeps the file's place
        {2, true, true, {-45, 30}, {45, 30}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.count);
        const auto dialog = dialogWith(each.count);
        ASSERT_TRUE(dialog);
        dialog->show(ux::dialog::Dialog::TopLevel);
        runFrames(30);
        EXPECT_EQ(dialog->getButtonCount(), each.count);
        EXPECT_EQ(dialog->getButton(0)->isVisible(), each.leftVisible);
        EXPECT_EQ(dialog->getButton(1)->isVisible(), each.rightVisible);
        EXPECT_EQ(dialog->getButton(0)->getPosition(), each.left);
        EXPECT_EQ(dialog->getButton(1)->getPosition(), each.right);
        // Closed before the next round, so that each count is measured with no earlier dialog
        // still open.
        dialog->hide();
        runFrames(30);
    }
}

TEST_F(InfoDialogTest, ButtonsClickThenRunTheirCallbacks) {
    const auto dialog = dialogWith(2);
    ASSERT_TRUE(dialog);
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(30);
    // The uneven order, 1 then 0 then 1, leaves counts of 1 and 2, so callbacks swapped between
    // the buttons would show.
    click(dialog->getButton(1));
    click(dialog->getButton(0));
    click(dialog->getButton(1));
    EXPECT_EQ(presses[0], 1);
    EXPECT_EQ(presses[1], 2);
    // Parentheses matter here: this is three copies of the name, while the braces used in other
    // tests make a list of one.
    EXPECT_EQ(playedEffects(), Strings(3, "button_click.mp3"));
    // A press beyond the count only clicks.
    dialog->onButtonPressed(2);
    EXPECT_EQ(playedEffects().size(), 4u);
    EXPECT_EQ(presses[0] + presses[1], 3);
    EXPECT_EQ(openDialogs(), 1u); // these callbacks do not close it
}

TEST_F(InfoDialogTest, AButtonWithoutACallbackClicksAndCloses) {
    stage::RefPtr<InfoDialog> dialog(InfoDialog::openNode());
    ASSERT_TRUE(dialog);
    dialog->setContent("info_dialog_no_ads")->addButton("info_dialog_ok", nullptr);
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(30);
    // Confirms the dialog did open, so that the 0 after the click means it was closed.
    ASSERT_EQ(openDialogs(), 1u);
    click(dialog->getButton(0));
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
}

TEST_F(InfoDialogTest, TheBackKeyClicksAndClosesWhateverTheButtons) {
    const auto dialog = dialogWith(2);
    ASSERT_TRUE(dialog);
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(30);
    pressBack();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
    // The back key closes the dialog without running either button's callback.
    EXPECT_EQ(presses[0] + presses[1], 0);
}

TEST_F(InfoDialogTest, AThirdButtonIsRefused) {
    const auto dialog = dialogWith(2);
    ASSERT_TRUE(dialog);
    // Capturing has to begin before the call whose message is checked.
    stage::LogCapture log;
    dialog->addButton("info_dialog_ok", [this] { presses[0] += 100; });
    EXPECT_TRUE(log.contains("two buttons at most"));
    EXPECT_EQ(dialog->getButtonCount(), 2u);
    EXPECT_EQ(dialog->getButtonLabel(1)->getString(), "Không");
    // Index 2 is where a third button would sit; had its callback been kept, this press would add
    // 100 to the first counter.
    dialog->onButtonPressed(2);
    EXPECT_EQ(presses[0], 0);
}

TEST_F(InfoDialogTest, ADialogShownAgainKeepsOneBackdrop) {
    const auto dialog = dialogWith(1);
    ASSERT_TRUE(dialog);
    // The same object is shown each time, so a backdrop added per show would give 2 in the second
    // round.
    for (int round = 0; round < 3; ++round) {
        dialog->show(ux::dialog::Dialog::TopLevel);
        runFrames(30);
        EXPECT_EQ(backdropsOf(dialog.get()), 1) << "round " << round;
        EXPECT_EQ(dialog->getPosition(), stage::Vec2(240, 160));
        dialog->hide();
        runFrames(30);
    }
    stage::RefPtr<kartoval::WaitingDialog> waiting(kartoval::WaitingDialog::create());
    ASSERT_TRUE(waiting);
    for (int round = 0; round < 3; ++round) {
        waiting->show(ux::dialog::Dialog::TopLevel);
        runFrames(30);
        EXPECT_EQ(backdropsOf(waiting.get()), 1) << "round " << round;
        waiting->hide();
        runFrames(30);
    }
}

TEST_F(InfoDialogTest, TheWaitingIndicatorTurnsOnceEveryPointSixSeconds) {
    stage::RefPtr<kartoval::WaitingDialog> waiting(kartoval::WaitingDialog::create());
    ASSERT_TRUE(waiting && waiting->getWaitingSprite());
    stage::Sprite* spinner = waiting->getWaitingSprite()->getSpinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(waiting->getContentSize(), stage::Size(480, 320));
    EXPECT_EQ(waiting->getWaitingSprite()->getPosition(), stage::Vec2(240, 160));
    stage::Sprite* table = stage::Sprite::create("background-1.jpg");
    ASSERT_NE(table, nullptr);
    table->setPosition({240, 160});
    stage->scene()->addChild(table);
    waiting->show(ux::dialog::Dialog::TopLevel);
    // A single frame is enough to draw the indicator, and the angle read below is the starting
    // point for the later steps.
    runFrames(1);
    const auto frame = stage->draw();
    ASSERT_TRUE(frame);
    const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame->saveToFile((folder / "waiting-dialog.png").string()));
    // The spinner's white at the centre of the darkened table.
    EXPECT_GT(resourcetest::meanIn(*frame, 1, {228, 148, 24, 24}).r, 60);
    EXPECT_LT(resourcetest::meanIn(*frame, 1, {10, 10, 30, 30}).b, 120);
    const float start = spinner->getRotation();
    // A turn takes 0.6 s, so 0.15 s is a quarter of it: 360 * 0.15 / 0.6 = 90 degrees.
    stage::Director::getInstance().runFrame(0.15f);
    EXPECT_NEAR(std::fmod(spinner->getRotation() - start, 360.0f), 90, 1);
    // Together with the 0.15 s before, this makes 0.6 s, one whole turn, so the difference comes
    // back to 0.
    stage::Director::getInstance().runFrame(0.45f);
    EXPECT_NEAR(std::fmod(spinner->getRotation() - start + 360, 360.0f), 0, 1);
    // Out of the scene and back: the spin starts afresh, one action only.
    waiting->hide();
    runFrames(30);
    waiting->show(ux::dialog::Dialog::TopLevel);
    runFrames(1);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
    // The spin is 600 degrees a second, or 10 per frame at 60 frames a second; the limit of 20
    // allows two frames' worth after the restart.
    EXPECT_LT(spinner->getRotation(), 360.0f / 0.6f / 60 * 2);
}

} // namespace
