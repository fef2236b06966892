/*
 * Chooses the ad service for a rewarded video and shows the notices around it; a notice whose
 * dialog cannot be opened is skipped.
 */
#include "interfaces/home-scene/layer/RewardedVideo.h"

#include "UXDialog.h"
#include "common/InfoDialog.h"
#include "services/AdsInterface.h"
#include "services/ServiceLocator.h"

#include <string>

namespace kartoval {

AdsInterface* firstRewardedVideoAds() {
    // List order is the priority: if the second and third services both have a video, the second
    // is used. Null entries are passed over.
    for (AdsInterface* ads : ServiceLocator::getAllAds()) {
        if (ads && ads->hasRewardedVideo()) {
            return ads;
        }
    }
    return nullptr;
}

void showNoVideoNotice() {
    if (InfoDialog* info = InfoDialog::openNode()) {
        info->setContent("info_dialog_no_ads")->addButton("info_dialog_ok", nullptr);
        info->show(ux::dialog::Dialog::TopLevel);
    }
}

void showReceivedChipsNotice(long long amount, unsigned level) {
    if (InfoDialog* info = InfoDialog::openNode()) {
        info->setContent("received_money_with_amount", {std::to_string(amount)})
            ->addButton("info_dialog_ok", nullptr);
        info->show(level);
    }
}

} // namespace kartoval
