#pragma once

// The ad service used while no ad network answers: it shows nothing, and
// every callback runs at once, without an ad and without a reward.

#include "services/AdsInterface.h"

namespace kartoval {

class NullAds : public AdsInterface {
public:
    void showBannerAd() override {}
    void hideBannerAd() override {}
    void showNativeExpressAd(float, float, float, float) override {}
    void hideNativeExpressAd() override {}
    void showInterstitialAd(std::function<void()> callback) override;
    bool hasInterstitialAd() const override { return false; }
    void showRewardedVideo(std::function<void(bool)> callback) override;
    bool hasRewardedVideo() const override { return false; }
    stage::Size getBannerAdSize() override { return {0, 0}; }
};

} // namespace kartoval
