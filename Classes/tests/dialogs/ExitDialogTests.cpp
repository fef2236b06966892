// The exit dialog's paths through the desktop Java side: Yes leaves the app
// after the click, No and the back key close it after the click, a tap
// outside closes it without one.

#include "GameDialogFixture.h"
#include "common/UnitConversions.h"
#include "interfaces/home-scene/layer/ExitDialog.h"

namespace {

using dialogtest::GameDialogTest;
using kartoval::ExitDialog;

class ExitDialogTest : public GameDialogTest {
protected:
    ExitDialog* open() {
        ExitDialog* dialog = ExitDialog::openNode();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            dialog->show(ux::dialog::Dialog::TopLevel);
            runFrames(3);
        }
        return dialog;
    }
};

TEST_F(ExitDialogTest, OpensFromItsSceneFileWithItsAdSpaceAndReportsItsScreen) {
    ExitDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(topDialog(), dialog);
    ASSERT_NE(dialog->getAdsSpace(), nullptr);
    EXPECT_EQ(screens, (std::vector<std::string>{"Exit dialog"}));
    // The shared backdrop sits behind the dialog in its container.
    ASSERT_NE(dialog->getContainer(), nullptr);
    EXPECT_NE(dialog->getContainer()->getChildByName("dialogBackdrop"), nullptr);
}

TEST_F(ExitDialogTest, YesPlaysTheClickThenLeavesTheApp) {
    ExitDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->onYesButtonPressed();
    ASSERT_EQ(playedEffects().size(), 1u);
    EXPECT_TRUE(leftTheApp());
}

TEST_F(ExitDialogTest, NoAndTheBackKeyCloseItWithTheClick) {
    ExitDialog* first = open();
    ASSERT_NE(first, nullptr);
    first->onNoButtonPressed();
    runFrames(3);
    EXPECT_EQ(find<ExitDialog>(), nullptr);
    ASSERT_NE(open(), nullptr);
    pressBack();
    runFrames(3);
    EXPECT_EQ(find<ExitDialog>(), nullptr);
    EXPECT_EQ(playedEffects().size(), 2u);
    EXPECT_FALSE(leftTheApp());
}

TEST_F(ExitDialogTest, ATapOutsideClosesItWithoutASound) {
    ASSERT_NE(open(), nullptr);
    tapAt({10, 10});
    runFrames(3);
    EXPECT_EQ(find<ExitDialog>(), nullptr);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_FALSE(leftTheApp());
}

TEST_F(ExitDialogTest, TheAdSpaceKeepsWithinTheAdsBoundsAndAsksTheNullService) {
    ExitDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->calculateAdsSpace();
    // The bounds, 280 x 132 to 1200 x 600 dp, at a dip scale of 1 and one
    // pixel per point, in the ad space's own scale (the dialog's show scale
    // above it): the file's 250 x 20 grows to the least size.
    const float scale = kartoval::convertToWorldScale(dialog->getAdsSpace(), 1);
    const stage::Size space = dialog->getAdsSpace()->getContentSize();
    EXPECT_NEAR(space.width, 280 / scale, 0.01f);
    EXPECT_NEAR(space.height, 132 / scale, 0.01f);
    EXPECT_NEAR(dialog->getContentSize().width, space.width + ExitDialog::MarginWidth, 0.01f);
    EXPECT_NEAR(dialog->getContentSize().height, space.height + ExitDialog::MarginHeight, 0.01f);
}

} // namespace
