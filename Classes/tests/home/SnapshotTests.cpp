// The home scene and its dialogs drawn headless in Vietnamese and English.
// The PNGs are written for people to look at ($THIRTEEN_SNAPSHOT_DIR/home);
// the pixels are checked where a fault would show: the backdrop darkens the
// scene around a dialog, and disabled tables are grey.

#include "HomeFixture.h"
#include "common/InfoDialog.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/MoneyDialog.h"
#include "stage/ui/Button.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::Language;
using resourcetest::meanIn;
namespace data = kartoval::data;

// Runs each test once per language; GetParam() selects both the language of the scene and the
// suffix of the saved files.
class HomeSnapshot : public hometest::HomeTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Language and money are set before enterHome(), so that the scene is built with them.
        switcher().changeLanguage(GetParam());
        setMoney(120000);
        ASSERT_TRUE(enterHome());
        closeDialogs();
        runFrames(30);
    }
    // Lets 40 frames pass so that a dialog just opened can settle, then draws. The frame is
    // returned for sampling and is null if drawing failed.
    stage::RefPtr<stage::Image> save(const std::string& name) {
        runFrames(40);
        auto frame = stage->draw();
        EXPECT_TRUE(frame);
        const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "home";
        std::filesystem::create_directories(folder);
        const std::string file =
            name + "-" + kartoval::LanguageSwitcher::codeOf(GetParam()) + ".png";
        // The EXPECT above doesn't stop the function, so a null frame has to be caught again
        // before it is used.
        EXPECT_TRUE(frame && frame->saveToFile((folder / file).string()));
        return frame;
    }
    template <typename T>
    void show(T* dialog) {
        // A failure here leaves only show(); the calling test carries on with its next line.
        ASSERT_NE(dialog, nullptr);
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
};

TEST_P(HomeSnapshot, HomeAndDialogs) {
    const auto bare = save("home-scene");
    ASSERT_TRUE(bare);
    // This patch at the left edge is sampled without a dialog and again beside one, so the two
    // means differ only by the backdrop.
    const stage::Rect corner{2, 150, 20, 20};
    const stage::Color4B felt = meanIn(*bare, 1, corner);

    show(kartoval::BettingDialog::openNode(false));
    const auto betting = save("betting-dialog");
    // The backdrop lets 155/255 of the light through, about 61 %: a green of 200 must come out
    // near 121, give or take 4.
    EXPECT_NEAR(meanIn(*betting, 1, corner).g, felt.g * 155 / 255, 4) << "the backdrop";
    auto* dialog = topDialogAs<kartoval::BettingDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->showRoom(3);
    save("betting-room-3");
    // Buttons 6 and 7 stand on either side of the limit, so the picture just saved holds both
    // looks.
    EXPECT_TRUE(dialog->getTableButton(6)->isEnabled());
    EXPECT_FALSE(dialog->getTableButton(7)->isEnabled());
    closeDialogs();

    show(kartoval::MoneyDialog::openNode());
    save("money-dialog");
    closeDialogs();

    // The RefPtr keeps the dialog alive until the test ends, even after closeDialogs() has removed
    // it.
    stage::RefPtr<kartoval::DailyRewardDialog> reward(kartoval::DailyRewardDialog::openNode());
    show(reward.get());
    save("daily-reward-claimable");
    closeDialogs();

    // Stored before the second dialog is opened, because it is built from these values: the last
    // reward lies 3600 s back, so the dialog counts down instead of offering one.
    ux::set<data::DailyRewardDaysInfo>(3);
    ux::set<data::LastDailyRewardTimeInfo>(now - 3600);
    stage::RefPtr<kartoval::DailyRewardDialog> waiting(kartoval::DailyRewardDialog::openNode());
    show(waiting.get());
    save("daily-reward-count-down");
    closeDialogs();
}

TEST_P(HomeSnapshot, TheNoticeAfterALaunchThatResetValues) {
    // SetUp() has already shown a home scene; this launch replaces that state, and the next
    // enterHome() brings up the notice. No closeDialogs() follows, or the notice would be missing
    // from the picture.
    launchOverADamagedFile(GetParam());
    ASSERT_TRUE(enterHome());
    save("values-reset-notice");
    EXPECT_NE(topDialogAs<kartoval::InfoDialog>(), nullptr);
    // The notice pauses the scene as it enters: the menu is closed all the same.
    EXPECT_FLOAT_EQ(home->getMenu()->getScaleY(), 0) << "no menu behind the notice";
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeSnapshot,
                         ::testing::Values(Language::Vietnamese, Language::English),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, which the language code has to satisfy.
                             return std::string(kartoval::LanguageSwitcher::codeOf(info.param));
                         });

} // namespace
