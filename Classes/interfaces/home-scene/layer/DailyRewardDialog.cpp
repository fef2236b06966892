/*
 * Shows either the reward ready to be taken or a countdown to it, and pays it out on request.
 * `onNodeLoaded` chooses between the two from the number of claimed days and the time since the
 * last claim; the countdown changes over to the reward by itself when it runs out. The button is
 * enabled only in the reward state, yet `onRecieveButtonPressed` asks `DailyRewardManager` again
 * before paying. A file-level pointer records the dialog now open, set by `show` and cleared on
 * hiding, exit or destruction.
 */
#include "interfaces/home-scene/layer/DailyRewardDialog.h"

#include "UXButton.h"
#include "UXData.h"
#include "common/ChipArithmetic.h"
#include "common/DialogBackdrop.h"
#include "common/MultilingualLabel.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "common/WallClock.h"
#include "components/DataIds.h"
#include "interfaces/home-scene/layer/DailyRewardManager.h"
#include "interfaces/home-scene/layer/DialogLoaders.h"
#include "stage/actions/CompositeActions.h"
#include "stage/base/Log.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Text.h"

#include <climits>
#include <cstdio>

namespace kartoval {

namespace {
// Does not own the dialog, so each way a dialog can go away has to clear it.
DailyRewardDialog* openDialog = nullptr;
}

DailyRewardDialog* DailyRewardDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = makeDialogLoaderLibrary();
    library->registerLoader("DailyRewardDialog", SceneFileLoader<DailyRewardDialog>::loader());
    return readSceneFileAs<DailyRewardDialog>(library, SceneFile);
}

DailyRewardDialog* DailyRewardDialog::create() {
    return stage::create<DailyRewardDialog>();
}

DailyRewardDialog::DailyRewardDialog() : BackButtonListener(this) {}

DailyRewardDialog::~DailyRewardDialog() {
    // Cleared only when it still points here: another dialog may have been shown since, and its
    // entry must survive the end of this one.
    if (openDialog == this) {
        openDialog = nullptr;
    }
}

bool DailyRewardDialog::initWithParams() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    return true;
}

DailyRewardDialog* DailyRewardDialog::getOpenDialog() {
    return openDialog;
}

void DailyRewardDialog::show(unsigned level) {
    openDialog = this;
    Dialog::show(level);
}

void DailyRewardDialog::hide() {
    if (openDialog == this) {
        openDialog = nullptr;
    }
    Dialog::hide();
}

void DailyRewardDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
}

void DailyRewardDialog::onExit() {
    if (openDialog == this) {
        openDialog = nullptr;
    }
    Dialog::onExit();
}

void DailyRewardDialog::onExitTransitionDidStart() {
    Dialog::onExitTransitionDidStart();
}

std::string DailyRewardDialog::rewardText(long long reward) {
    // Whole thousands only, the rest is cut off: 20500 reads "20K CHIP" and 999 reads "0K CHIP".
    return std::to_string(reward / 1000) + "K CHIP";
}

std::string DailyRewardDialog::countDownText(long long secondsLeft) {
    char text[32];
    // Hours are not wrapped at 24, and each part has at least two digits: 3661 seconds give
    // "01:01:01".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", secondsLeft / 3600,
                  (secondsLeft % 3600) / 60, secondsLeft % 60);
    return text;
}

void DailyRewardDialog::onNodeLoaded(stage::Node* /*node*/,
                                     stage::scenefile::NodeLoader* /*loader*/) {
    // The waiting state is the starting point; `runAnimation` turns the light and the button on
    // when there is something to take.
    if (roundLight_) {
        roundLight_->setVisible(false);
    }
    if (btnReceive_) {
        btnReceive_->setEnabled(false);
    }
    // The ready flag works once: it is cleared as it is used, and the day count is set to 0. This
    // has to come before `claimedDays` is read below, so that the rest works with the reset count.
    if (ux::get<data::DailyRewardReadyInfo>()) {
        ux::set<data::DailyRewardReadyInfo>(false);
        ux::set<data::DailyRewardDaysInfo>(0);
    }
    elapsed_ = 0;
    const int days = DailyRewardManager::claimedDays();
    // Kept for display; the payment works out its own amount when the button is pressed.
    reward_ = DailyRewardManager::rewardForDays(days);
    // With no day claimed there is no earlier claim to wait for, so the reward is offered at once.
    if (days == 0) {
        showReward();
        return;
    }
    elapsed_ = DailyRewardManager::secondsSinceLastClaim();
    if (elapsed_ < DailyRewardManager::Day) {
        updateCountDown();
    } else {
        showReward();
    }
}

void DailyRewardDialog::showReward() {
    if (txtDayReward_) {
        txtDayReward_->setVisible(false);
    }
    if (txtMoneyReward_) {
        txtMoneyReward_->setString(rewardText(reward_));
    }
    // Also enables the receive button, so this call is needed even when the scene has no light.
    runAnimation();
}

void DailyRewardDialog::runAnimation() {
    if (btnReceive_) {
        btnReceive_->setEnabled(true);
    }
    if (!roundLight_) {
        return;
    }
    roundLight_->setVisible(true);
    // Drops an earlier turn first, so that a second call does not leave two rotations running on
    // the same sprite.
    roundLight_->stopAllActions();
    roundLight_->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::RotateBy::create(LightTurnSeconds, 360),
                                 stage::CallFunc::create([light = roundLight_] {
                                     // Back to 0 after each full turn, which looks the same but
                                     // keeps the angle from growing without end.
                                     light->setRotation(0);
                                 })})));
}

// Calls itself once a second through an action on the money label, and counts `elapsed_` up by
// hand rather than reading the clock again. Two seconds before the end it shows "00:00:02", then
// "00:00:01", and the third call finds the day over and shows the reward. Without the label no
// further call is arranged.
void DailyRewardDialog::updateCountDown() {
    if (elapsed_ >= DailyRewardManager::Day) {
        showReward();
        return;
    }
    if (txtDayReward_) {
        txtDayReward_->setVisible(true);
    }
    if (txtMoneyReward_) {
        txtMoneyReward_->setString(countDownText(DailyRewardManager::Day - elapsed_));
        txtMoneyReward_->runAction(stage::Sequence::create(
            {stage::DelayTime::create(1.0f), stage::CallFunc::create([this] { updateCountDown(); })}));
    }
    ++elapsed_;
}

void DailyRewardDialog::onRecieveButtonPressed() {
    playClickSound();
    // Asked anew at the press, since the button's state dates from an earlier moment and must not
    // decide a payment.
    if (DailyRewardManager::isClaimDue()) {
        // The amount is taken from the count before it is raised: after 3 claimed days the reward
        // is the one for 3, and 4 is stored.
        const long long reward = DailyRewardManager::rewardForDays(DailyRewardManager::claimedDays());
        // The balance of seat 0 is changed in place inside the call, with `addChips` doing the
        // sum.
        ux::getAndSet<data::MoneyInfo>(
            [reward](long long& balance) { balance = addChips(balance, reward); },
            0u);
        const int days = DailyRewardManager::claimedDays();
        // Stays at `INT_MAX` once reached, because adding one more would overflow.
        ux::set<data::DailyRewardDaysInfo>(days == INT_MAX ? days : days + 1);
        ux::set<data::LastDailyRewardTimeInfo>(WallClock::now());
    } else {
        stage::logAt(stage::LogLevel::Info, "Daily reward: already claimed; nothing paid");
    }
    // Closes in both cases, paid or not.
    hide();
}

void DailyRewardDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

bool DailyRewardDialog::assignMember(stage::Ref* target, std::string_view name,
                                     stage::Node* node) {
    // Names meant for another owner are turned down, so only this dialog's own members are filled.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("txtDayReward_", name)) {
        return bindMember<MultilingualLabel>(txtDayReward_, node, name, "DailyRewardDialog");
    }
    if (isMemberNamed("txtMoneyReward_", name)) {
        return bindMember<stage::ui::Text>(txtMoneyReward_, node, name, "DailyRewardDialog");
    }
    if (isMemberNamed("roundLight_", name)) {
        return bindMember<stage::Sprite>(roundLight_, node, name, "DailyRewardDialog");
    }
    if (isMemberNamed("widgetMoney_", name)) {
        return bindMember<stage::ui::Widget>(widgetMoney_, node, name, "DailyRewardDialog");
    }
    if (isMemberNamed("btnReceive_", name)) {
        return bindMember<ux::detail::ButtonEx>(btnReceive_, node, name, "DailyRewardDialog");
    }
    return false;
}

stage::scenefile::ClickHandler DailyRewardDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                       std::string_view selector) {
    // The spelling is part of the link to the scene file: the text here must equal the selector
    // written there, or the button gets no handler.
    if (selector == "onRecieveButtonPressed") {
        return parkClickHandler([this] { onRecieveButtonPressed(); });
    }
    if (selector == "onBackButtonPressed") {
        return parkClickHandler([this] { onBackButtonPressed(); });
    }
    return {};
}

} // namespace kartoval
