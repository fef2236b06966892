#pragma once

// The Unity Ads service: a banner, interstitials and rewarded videos by
// placement name. Show requests wait in AdRequests for the network's report
// of their end; the network loads its ads itself. Without the Java side's
// plugin it behaves as the null ad service. Main thread only.

#include "UnityProtocolAds.h"
#include "services/AdRequests.h"
#include "services/AdsInterface.h"

#include <string>

namespace kartoval {

class UnityAds : public AdsInterface {
public:
    UnityAds(const std::string& gameId, const std::string& bannerPlacement,
             const std::string& interstitialPlacement, const std::string& rewardedVideoPlacement);
    ~UnityAds() override;

    void showBannerAd() override;
    void hideBannerAd() override;
    // This network has no native ads.
    void showNativeExpressAd(float, float, float, float) override {}
    void hideNativeExpressAd() override {}
    void showInterstitialAd(std::function<void()> callback) override;
    bool hasInterstitialAd() const override;
    void showRewardedVideo(std::function<void(bool)> callback) override;
    bool hasRewardedVideo() const override;
    stage::Size getBannerAdSize() override { return {0, 0}; }

    bool hasBannerAd();
    void flushInterstitialAdCallbacks();
    void flushRewardedVideoCallbacks(bool earned);

private:
    std::string gameId_;
    std::string bannerPlacement_;
    std::string interstitialPlacement_;
    std::string rewardedVideoPlacement_;
    AdRequests requests_;
    velbrook::plugin::ads::UnityProtocolAds* plugin_ = nullptr;
};

} // namespace kartoval
