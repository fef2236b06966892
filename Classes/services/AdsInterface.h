#pragma once

// What the game asks of an ad network: a banner, a native ad in a rectangle,
// interstitials and rewarded videos. Reached through the service locator.
// Main thread only; callbacks run on the main thread.

#include "stage/math/Geometry.h"

#include <functional>

namespace kartoval {

class AdsInterface {
public:
    virtual ~AdsInterface() = default;

    virtual void showBannerAd() = 0;
    virtual void hideBannerAd() = 0;
    // A rectangle in points; y is measured down from the window's top edge.
    virtual void showNativeExpressAd(float width, float height, float x, float y) = 0;
    virtual void hideNativeExpressAd() = 0;
    // The callback runs when the interstitial is over, or at once when none
    // is shown.
    virtual void showInterstitialAd(std::function<void()> callback) = 0;
    virtual bool hasInterstitialAd() const = 0;
    // The callback learns whether the reward was earned.
    virtual void showRewardedVideo(std::function<void(bool)> callback) = 0;
    virtual bool hasRewardedVideo() const = 0;
    // In points.
    virtual stage::Size getBannerAdSize() = 0;
};

} // namespace kartoval
