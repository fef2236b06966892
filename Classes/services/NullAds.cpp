/*
 * Runs a callback before the show call returns, and skips an empty one, since calling an empty
 * std::function throws.
 */
#include "services/NullAds.h"

namespace kartoval {

void NullAds::showInterstitialAd(std::function<void()> callback) {
    if (callback) {
        callback();
    }
}

void NullAds::showRewardedVideo(std::function<void(bool)> callback) {
    if (callback) {
        callback(false);
    }
}

} // namespace kartoval
