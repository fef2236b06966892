/*
 * Shows the banner on the first ad service alone but hides it on all of them, and ties the two
 * actions to a dialog's hidden and shown callbacks.
 */
#include "interfaces/home-scene/layer/BannerCallbacks.h"

#include "UXDialog.h"
#include "services/AdsInterface.h"
#include "services/ServiceLocator.h"

namespace kartoval {

void showBannerOnFirstAds() {
    const auto ads = ServiceLocator::getAllAds();
    // If the first entry is null nothing shows; later services are not tried.
    if (!ads.empty() && ads.front()) {
        ads.front()->showBannerAd();
    }
}

void hideBannerOnAllAds() {
    for (AdsInterface* ads : ServiceLocator::getAllAds()) {
        if (ads) {
            ads->hideBannerAd();
        }
    }
}

void attachBannerCallbacks(ux::dialog::Dialog* dialog) {
    dialog->addDialogDidShowCallback([](ux::dialog::Dialog*) { hideBannerOnAllAds(); }, 0);
    dialog->addDialogDidHideCallback([](ux::dialog::Dialog*) { showBannerOnFirstAds(); }, 0);
}

} // namespace kartoval
