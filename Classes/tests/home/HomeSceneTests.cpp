// The home scene: the play rule and its penalty, the money and betting
// dialogs with the banner around them, free chips, callbacks that outlive the
// scene or the dialog, and the labels following the stored values.

#include "HomeFixture.h"
#include "common/InfoDialog.h"
#include "common/LanguageSwitcher.h"
#include "components/GameData.h"
#include "components/Preferences.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/MoneyDialog.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using kartoval::BettingDialog;
using kartoval::HomeScene;
using kartoval::InfoDialog;
using kartoval::MoneyDialog;
namespace data = kartoval::data;

class Home : public hometest::AtHome {
protected:
    void play() {
        home->onPlayCasinoButtonPressed();
        runFrames(30);
    }
    void unfinishedGameAt(unsigned index) {
        ux::set<data::ChosenTableInfo>(index);
        ux::set<data::CountCardGameWaitingInfo>(true);
    }
};

TEST_F(Home, PlayOpensMoneyOrBettingByBalance) {
    const struct {
        long long balance;
        bool money;
    } rows[] = {{0, true}, {999, true}, {1000, false}, {50000, false}};
    for (const auto& row : rows) {
        setMoney(row.balance);
        play();
        EXPECT_EQ(topDialogAs<MoneyDialog>() != nullptr, row.money) << row.balance;
        EXPECT_EQ(topDialogAs<BettingDialog>() != nullptr, !row.money) << row.balance;
        closeDialogs();
    }
}

TEST_F(Home, AbandoningTheUnfinishedGameCostsTenStakesAndNeverGoesNegative) {
    const struct {
        unsigned index;
        long long balance;
        long long after;
        const char* penalty;
    } rows[] = {{11, 30000000, 0, "50M"},
                {0, 50000, 40000, "10K"},
                {3, 150000, 0, "200K"},
                {99, 60000000, 10000000, "50M"}};
    for (const auto& row : rows) {
        setMoney(row.balance);
        unfinishedGameAt(row.index);
        EXPECT_EQ(kartoval::formatMoney(HomeScene::abandonPenalty()), row.penalty);
        play();
        auto* info = topDialogAs<InfoDialog>();
        ASSERT_NE(info, nullptr);
        info->onButtonPressed(0);
        runFrames(30);
        EXPECT_EQ(money(), row.after) << row.index;
        EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>());
        EXPECT_EQ(topDialogAs<MoneyDialog>() != nullptr, row.after < 1000);
        closeDialogs();
    }
}

TEST_F(Home, ContinuingOpensTheTableOnce) {
    setMoney(100000);
    unfinishedGameAt(2);
    play();
    auto* info = topDialogAs<InfoDialog>();
    ASSERT_NE(info, nullptr);
    info->onButtonPressed(1);
    info->onButtonPressed(1);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].newGame) << "no saved game: a new one at the stored table";
    EXPECT_TRUE(home->isOpeningTable());
}

TEST_F(Home, ContinuingWithoutASavedGameAtAnUnaffordableStakeOpensNoTable) {
    setMoney(3000);
    unfinishedGameAt(11);
    play();
    auto* info = topDialogAs<InfoDialog>();
    ASSERT_NE(info, nullptr);
    info->onButtonPressed(1);
    runFrames(30);
    EXPECT_TRUE(tables.empty());
    EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>()) << "the stale flag is cleared";
    EXPECT_NE(topDialogAs<BettingDialog>(), nullptr);
    EXPECT_EQ(money(), 3000);
}

TEST_F(Home, FreeChipsForARewardedVideo) {
    setMoney(50000);
    home->onFreeChipButtonPressed();
    runFrames(30);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr) << "no video: the notice";
    closeDialogs();
    ads->hasVideo = true;
    home->onFreeChipButtonPressed();
    runFrames(30);
    ads->answer(false);
    EXPECT_EQ(money(), 50000);
    home->onFreeChipButtonPressed();
    runFrames(30);
    ads->answer(true);
    runFrames(30);
    EXPECT_EQ(money(), 70000);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr);
}

TEST_F(Home, AVideoAnswerAfterTheSceneIsGoneDoesNothing) {
    setMoney(50000);
    ads->hasVideo = true;
    home->onFreeChipButtonPressed();
    runFrames(30);
    stage::Scene* other = stage::Scene::create();
    stage::Director::getInstance().replaceScene(other);
    runFrames(3);
    ads->answer(true);
    EXPECT_EQ(money(), 50000);
}

TEST_F(Home, MoneyDialogPlayGivesTwoThousandAndKeepsTheBannerHidden) {
    setMoney(999);
    play();
    auto* dialog = topDialogAs<MoneyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFreeLabel()->getString(), "+2000 chip");
    EXPECT_EQ(dialog->getRewardLabel()->getString(), "+20000 chip");
    EXPECT_FALSE(ads->bannerVisible) << "hidden while the money dialog shows";
    dialog->onPlayButtonPressed();
    runFrames(60);
    EXPECT_EQ(money(), 2000);
    auto* betting = topDialogAs<BettingDialog>();
    ASSERT_NE(betting, nullptr);
    EXPECT_TRUE(betting->getTableButton(0)->isEnabled());
    EXPECT_FALSE(betting->getTableButton(1)->isEnabled());
    EXPECT_FALSE(ads->bannerVisible) << "the banner shows over the betting dialog";
    betting->hide();
    runFrames(30);
    EXPECT_TRUE(ads->bannerVisible);
}

TEST_F(Home, MoneyDialogVideoReplacesTheBalance) {
    setMoney(0);
    play();
    auto* dialog = topDialogAs<MoneyDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->onWatchAdsButtonPressed();
    runFrames(30);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr) << "no video";
    topDialog()->hide();
    runFrames(30);
    ads->hasVideo = true;
    dialog->onWatchAdsButtonPressed();
    runFrames(30);
    ads->answer(true);
    runFrames(30);
    EXPECT_EQ(money(), 20000);
    EXPECT_EQ(topDialogAs<BettingDialog>(), nullptr) << "no betting dialog after the video";
}

TEST_F(Home, MoneyDialogBackKeyChangesNothing) {
    setMoney(500);
    play();
    ASSERT_NE(topDialogAs<MoneyDialog>(), nullptr);
    pressBack();
    runFrames(30);
    EXPECT_EQ(topDialogAs<MoneyDialog>(), nullptr);
    EXPECT_EQ(money(), 500);
}

TEST_F(Home, AVideoAnswerAfterTheMoneyDialogIsGoneDoesNothing) {
    setMoney(10);
    ads->hasVideo = true;
    {
        stage::RefPtr<MoneyDialog> dialog(MoneyDialog::openNode());
        ASSERT_TRUE(dialog);
        dialog->onWatchAdsButtonPressed();
    }
    stage::AutoreleasePool::getInstance().clear();
    runFrames(3);
    ads->answer(true);
    EXPECT_EQ(money(), 10);
}

TEST_F(Home, LabelsFollowTheStoredValues) {
    setMoney(1234567);
    EXPECT_EQ(home->getMoneyLabel()->getString(), kartoval::formatMoney(1234567));
    switcher().changeLanguage(kartoval::Language::English);
    runFrames(1);
    const stage::Rect english = home->getPlayButton()->getBoundingBox();
    EXPECT_GT(english.size.width, 0);
    switcher().changeLanguage(kartoval::Language::Vietnamese);
    runFrames(1);
}

TEST_F(Home, FirstEntryShowsTheDailyRewardOnceEvenWhenNotClaimable) {
    kartoval::HomeScene::resetFirstEntry();
    ux::set<data::DailyRewardReadyInfo>(false);
    ux::set<data::DailyRewardDaysInfo>(2);
    ux::set<data::LastDailyRewardTimeInfo>(now - 100);
    ASSERT_TRUE(enterHome());
    runFrames(3);
    EXPECT_NE(topDialogAs<kartoval::DailyRewardDialog>(), nullptr);
    closeDialogs();
    ASSERT_TRUE(enterHome());
    runFrames(3);
    EXPECT_EQ(topDialog(), nullptr) << "a later entry only when claimable";
}

TEST_F(Home, AClaimableRewardOnTheFirstEntryOpensOneDialog) {
    kartoval::HomeScene::resetFirstEntry();
    ASSERT_TRUE(enterHome());
    runFrames(3);
    auto* dialog = topDialogAs<kartoval::DailyRewardDialog>();
    ASSERT_NE(dialog, nullptr);
    setMoney(0);
    dialog->onRecieveButtonPressed();
    runFrames(60);
    EXPECT_EQ(topDialog(), nullptr) << "no second dialog after the claim";
    EXPECT_EQ(money(), 50000);
}

} // namespace

namespace {

TEST_F(Home, TheMenuButtonOpensAndClosesTheMenuAroundTheBanner) {
    ASSERT_NE(home->getMenu(), nullptr);
    home->onButtonMenuPressed();
    runFrames(10);
    EXPECT_TRUE(home->getMenu()->isShowed());
    EXPECT_FALSE(ads->bannerVisible);
    home->onButtonMenuPressed();
    runFrames(10);
    EXPECT_FALSE(home->getMenu()->isShowed());
    EXPECT_TRUE(ads->bannerVisible);
}

} // namespace
