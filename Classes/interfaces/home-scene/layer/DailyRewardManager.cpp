/*
 * Turns the stored claim time and day count into decisions, and opens the dialog on the strength
 * of them. tryShow passes through canShow before showDialog, while showDialog alone skips that
 * question. canShow goes by the ready flag and isClaimDue by the day count, so the two can differ;
 * both fall back on secondsSinceLastClaim. That call may rewrite the stored stamp, so even asking
 * can change saved data.
 */
#include "interfaces/home-scene/layer/DailyRewardManager.h"

#include "UXData.h"
#include "UXDialog.h"
#include "common/WallClock.h"
#include "components/DataIds.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "stage/base/Log.h"

#include <algorithm>

namespace kartoval {

DailyRewardManager* DailyRewardManager::getInstance() {
    static DailyRewardManager manager;
    return &manager;
}

long long DailyRewardManager::rewardForDays(int days) {
    if (days <= 0) {
        return FirstReward;
    }
    if (days >= 10) {
        return MaxReward;
    }
    // One earlier claim gives 60000 and nine give 100000, which already equals MaxReward.
    return 55000 + 5000LL * days;
}

int DailyRewardManager::claimedDays() {
    return std::max(0, ux::get<data::DailyRewardDaysInfo>());
}

long long DailyRewardManager::secondsSinceLastClaim() {
    const long long now = WallClock::now();
    const long long last = ux::get<data::LastDailyRewardTimeInfo>();
    if (last > now && last - now > Day) {
        stage::logAt(stage::LogLevel::Warning,
                     "Daily reward: the last claim lies more than a day ahead; counting from now");
        ux::set<data::LastDailyRewardTimeInfo>(now);
        return 0;
    }
    // Settled before the subtraction below, so a very old stamp cannot overflow it.
    if (last < now - Day) {
        return Day;
    }
    // A stamp one hour ahead gives -3600, so the next claim falls due 25 hours from now.
    return std::clamp(now - last, -Day, Day);
}

bool DailyRewardManager::isClaimDue() {
    return claimedDays() == 0 || secondsSinceLastClaim() >= Day;
}

bool DailyRewardManager::canShow() const {
    return ux::get<data::DailyRewardReadyInfo>() || secondsSinceLastClaim() >= Day;
}

bool DailyRewardManager::tryShow() const {
    return canShow() && showDialog();
}

bool DailyRewardManager::showDialog() const {
    if (DailyRewardDialog::getOpenDialog()) {
        return false;
    }
    DailyRewardDialog* dialog = DailyRewardDialog::openNode();
    if (dialog) {
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
    return dialog != nullptr;
}

} // namespace kartoval
