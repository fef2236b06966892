#include "UXButton.h"

#include "dialog/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using uxtest::DialogTest;

// The tap on an extended button opens a dialog: the dialog tree pauses the
// scene below, and the button's zoom back still runs to its end.
TEST_F(DialogTest, AButtonsZoomCompletesWhenItsTapOpensADialog) {
    ux::detail::ButtonEx* button = ux::detail::ButtonEx::create();
    ASSERT_NE(button, nullptr);
    button->setContentSize({100, 40});
    button->setPosition({100, 100});
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    scene->addChild(button);
    const stage::RefPtr<uxtest::JournalDialog> opened = dialog("A");
    button->setClickListener([&](stage::Ref*) { opened->show(); });

    director().getEventDispatcher().dispatchTouch(stage::TouchPhase::Began, 1, {150, 120});
    runFrames(10, 0.01f);
    ASSERT_FLOAT_EQ(button->getContainer()->getScale(), 1.2f);
    director().getEventDispatcher().dispatchTouch(stage::TouchPhase::Ended, 1, {150, 120});
    runFrames(1, 0.01f);
    EXPECT_TRUE(button->isPaused()) << "the dialog paused the scene below it";
    runFrames(10, 0.01f);
    EXPECT_FLOAT_EQ(button->getContainer()->getScale(), 1);
}

} // namespace
