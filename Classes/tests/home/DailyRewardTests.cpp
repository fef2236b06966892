// The daily reward: its table, the count-down text, when it may be offered,
// and the claim over virtual days; one dialog at a time, a claim paid only
// when due, and bounded stamps and day counts.

#include "HomeFixture.h"
#include "UXButton.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "interfaces/home-scene/layer/DailyRewardManager.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Text.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using kartoval::DailyRewardDialog;
using kartoval::DailyRewardManager;
namespace data = kartoval::data;
constexpr long long Day = 86400;

// Day 0 pays 50000 and day 1 pays 60000, then each day adds 5000 up to 100000 at day 9. Counts
// outside the table take its nearest end, so -5 pays as day 0 and INT_MAX as day 9.
TEST(DailyRewardRules, RewardByDayCount) {
    const struct {
        int days;
        long long reward;
    } rows[] = {{-5, 50000}, {0, 50000}, {1, 60000}, {2, 65000}, {9, 100000},
                {10, 100000}, {25, 100000}, {INT_MAX, 100000}};
    for (const auto& row : rows) {
        EXPECT_EQ(DailyRewardManager::rewardForDays(row.days), row.reward) << row.days;
    }
}

// Hours are not wrapped at 24: 90000 s is 25 hours and reads "25:00:00". 3661 s is one hour, one
// minute and one second.
TEST(DailyRewardRules, Texts) {
    EXPECT_EQ(DailyRewardDialog::rewardText(50000), "50K CHIP");
    EXPECT_EQ(DailyRewardDialog::rewardText(100000), "100K CHIP");
    const struct {
        long long left;
        const char* text;
    } rows[] = {{86400, "24:00:00"}, {86399, "23:59:59"}, {1, "00:00:01"},
                {90000, "25:00:00"}, {3661, "01:01:01"}, {2 * 86400, "48:00:00"}};
    for (const auto& row : rows) {
        EXPECT_EQ(DailyRewardDialog::countDownText(row.left), row.text) << row.left;
    }
}

class DailyReward : public hometest::HomeTest {
protected:
    // Sets the state left by an earlier claim. The ready flag is off, so the stamp decides whether
    // a reward is due; a negative secondsAgo puts the stamp in the future.
    void claimed(int days, long long secondsAgo) {
        ux::set<data::DailyRewardReadyInfo>(false);
        ux::set<data::DailyRewardDaysInfo>(days);
        ux::set<data::LastDailyRewardTimeInfo>(now - secondsAgo);
    }
    stage::RefPtr<DailyRewardDialog> open() {
        stage::RefPtr<DailyRewardDialog> dialog(DailyRewardDialog::openNode());
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(dialog);
        return dialog;
    }
    static std::string shown(DailyRewardDialog* dialog) {
        return dialog->getMoneyText()->getString();
    }
    // The button and the light behind it must agree; either one alone does not count as claimable.
    static bool claimable(DailyRewardDialog* dialog) {
        return dialog->getReceiveButton()->isEnabled() && dialog->getRoundLight()->isVisible();
    }
};

// The full day is inclusive: 86399 s is too early and 86400 s is due. The fresh state has to be
// checked first, since claimed() overwrites it.
TEST_F(DailyReward, CanShowByStateAndTime) {
    EXPECT_TRUE(DailyRewardManager::getInstance()->canShow()) << "a fresh install";
    const struct {
        long long secondsAgo;
        bool can;
    } rows[] = {{0, false}, {86399, false}, {86400, true}, {10 * Day, true}, {-3600, false}};
    for (const auto& row : rows) {
        claimed(1, row.secondsAgo);
        EXPECT_EQ(DailyRewardManager::getInstance()->canShow(), row.can) << row.secondsAgo;
    }
}

TEST_F(DailyReward, FreshInstallOffersFiftyThousandAndTheClaimCountsTheDay) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so a balance passed
    // through float would miss the exact sum of 16827217.
    setMoney(16777217);
    auto dialog = open();
    EXPECT_FALSE(ux::get<data::DailyRewardReadyInfo>()) << "reading the file starts the streak";
    EXPECT_EQ(shown(dialog.get()), "50K CHIP");
    EXPECT_TRUE(claimable(dialog.get()));
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(2);
    dialog->onRecieveButtonPressed();
    EXPECT_EQ(money(), 16827217);
    EXPECT_EQ(ux::get<data::DailyRewardDaysInfo>(), 1);
    EXPECT_EQ(ux::get<data::LastDailyRewardTimeInfo>(), now);
}

// One second is left on opening. The frames alone must carry the dialog over to the reward, as the
// test neither moves the stamp nor opens it again.
TEST_F(DailyReward, CountDownTurnsIntoTheRewardOnTheVirtualClock) {
    claimed(1, Day - 1);
    auto dialog = open();
    dialog->show(ux::dialog::Dialog::TopLevel);
    EXPECT_EQ(shown(dialog.get()), "00:00:01");
    EXPECT_FALSE(claimable(dialog.get()));
    runFrames(63);
    EXPECT_EQ(shown(dialog.get()), "60K CHIP");
    EXPECT_TRUE(claimable(dialog.get())) << "usable without reopening";
}

TEST_F(DailyReward, AFullDayShowsTheRewardAtOnce) {
    claimed(1, Day);
    auto dialog = open();
    EXPECT_EQ(shown(dialog.get()), "60K CHIP");
    EXPECT_TRUE(claimable(dialog.get()));
}

// Opening already clears the ready flag, so the second dialog cannot rely on it. The day count is
// still 0, and that must keep the first reward on offer.
TEST_F(DailyReward, ClosingWithoutClaimKeepsTheFirstRewardDue) {
    auto dialog = open();
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(2);
    dialog->onBackButtonPressed();
    runFrames(30);
    EXPECT_EQ(ux::get<data::DailyRewardDaysInfo>(), 0);
    now += 5;
    auto again = open();
    EXPECT_EQ(shown(again.get()), "50K CHIP");
}

TEST_F(DailyReward, StampsAndDayCountsAreBounded) {
    // An hour ahead (a clock set back): no offer, a count-down of 25 hours.
    claimed(1, -3600);
    // The stamp is 3600 s ahead, so 86400 + 3600 = 90000 s remain.
    EXPECT_FALSE(DailyRewardManager::getInstance()->canShow());
    EXPECT_EQ(shown(open().get()), "25:00:00");
    // Far ahead (damaged): counted from now, and the stamp is repaired.
    claimed(1, -400 * Day);
    EXPECT_EQ(shown(open().get()), "24:00:00");
    EXPECT_EQ(ux::get<data::LastDailyRewardTimeInfo>(), now);
    // Far behind: a full day, not a wrapped count.
    claimed(3, LLONG_MAX / 2);
    EXPECT_TRUE(DailyRewardManager::getInstance()->canShow());
    EXPECT_EQ(shown(open().get()), "70K CHIP");
    // A negative day count is the first day.
    claimed(-7, 0);
    // The stamp is fresh, yet the first reward is offered because no valid day has been counted.
    // The claim must then store 1, not -7 + 1.
    auto first = open();
    EXPECT_EQ(shown(first.get()), "50K CHIP");
    first->onRecieveButtonPressed();
    EXPECT_EQ(ux::get<data::DailyRewardDaysInfo>(), 1);
}

TEST_F(DailyReward, OneDialogAtATimeAndAClaimIsPaidOnce) {
    setMoney(1000);
    EXPECT_TRUE(DailyRewardManager::getInstance()->tryShow());
    EXPECT_FALSE(DailyRewardManager::getInstance()->showDialog()) << "one is open";
    EXPECT_FALSE(DailyRewardManager::getInstance()->tryShow());
    // Two dialogs made anyway (older paths): only the first claim pays.
    auto first = open();
    auto second = open();
    first->onRecieveButtonPressed();
    second->onRecieveButtonPressed();
    EXPECT_EQ(money(), 51000);
    EXPECT_EQ(ux::get<data::DailyRewardDaysInfo>(), 1);
}

// Each claim pays by the count before it, so the loop's day is also the table index. Moving the
// clock by exactly one day makes the next claim due.
TEST_F(DailyReward, ClaimsOverVirtualDays) {
    setMoney(0);
    long long expected = 0;
    for (int day = 0; day < 12; ++day) {
        auto dialog = open();
        ASSERT_TRUE(claimable(dialog.get())) << day;
        dialog->onRecieveButtonPressed();
        expected += DailyRewardManager::rewardForDays(day);
        EXPECT_EQ(money(), expected) << day;
        now += Day;
    }
    // The sum is written out because the loop takes its expected values from rewardForDays itself
    // and would not notice a changed table.
    EXPECT_EQ(expected, 50000 + 60000 + 65000 + 70000 + 75000 + 80000 + 85000 + 90000 + 95000 +
                            100000 + 100000 + 100000);
}

} // namespace
