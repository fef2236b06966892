// After a launch that had to read stored values as their defaults, the home
// scene tells the user once, in their language; the notice's one button
// closes it. Its picture is among the home snapshots.

#include "HomeFixture.h"
#include "UXButton.h"
#include "common/InfoDialog.h"
#include "common/LanguageSwitcher.h"
#include "common/MultilingualDelegate.h"
#include "dialogs/MenusFixture.h"

#include <gtest/gtest.h>

namespace {

using kartoval::HomeScene;
using kartoval::InfoDialog;
using kartoval::Language;

class ValuesResetNotice : public hometest::HomeTest,
                          public ::testing::WithParamInterface<Language> {};

TEST_P(ValuesResetNotice, IsShownOnceAfterALaunchThatResetValues) {
    launchOverADamagedFile(GetParam());
    ASSERT_TRUE(enterHome());
    runFrames(40);
    auto* notice = topDialogAs<InfoDialog>();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->getDescription(), nullptr);
    EXPECT_EQ(notice->getDescription()->getText(),
              switcher().getText(GetParam(), HomeScene::ValuesResetText));
    EXPECT_NE(notice->getDescription()->getText(), kartoval::LanguageSwitcher::MissingText);
    ASSERT_EQ(notice->getButtonCount(), 1u);

    gametest::tapAt(gametest::centreOf(notice->getButton(0)));
    runFrames(40);
    EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr) << "the button closes the notice";
    closeDialogs();
    ASSERT_TRUE(enterHome());
    runFrames(40);
    EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Languages, ValuesResetNotice,
                         ::testing::Values(Language::Vietnamese, Language::English),
                         [](const auto& info) {
                             return std::string(kartoval::LanguageSwitcher::codeOf(info.param));
                         });

using GoodLaunch = hometest::HomeTest;

TEST_F(GoodLaunch, ShowsNoNotice) {
    ASSERT_TRUE(enterHome());
    runFrames(40);
    EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr);
}

} // namespace
