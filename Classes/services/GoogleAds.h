#pragma once

// The AdMob ad service: a banner at the bottom of the screen, native ads in
// rectangles given in points, and interstitials and rewarded videos that
// rotate through their ad ids. Show requests wait in AdRequests for the
// network's report of their end; the next ad is loaded after an interstitial
// or a rewarded video closes, and after a show request that found none
// ready. Without the Java side's plugin it behaves as the null ad service.
// Main thread only.

#include "AdmobProtocolAds.h"
#include "services/AdRequests.h"
#include "services/AdsInterface.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kartoval {

class GoogleAds : public AdsInterface {
public:
    GoogleAds(const std::string& appId, const std::string& bannerId,
              const std::string& nativeExpressId, const std::string& nativeAdvancedId,
              const std::vector<std::string>& interstitialIds,
              const std::vector<std::string>& rewardedVideoIds);
    ~GoogleAds() override;

    void showBannerAd() override;
    void hideBannerAd() override;
    void showNativeExpressAd(float width, float height, float x, float y) override;
    void hideNativeExpressAd() override;
    void showInterstitialAd(std::function<void()> callback) override;
    bool hasInterstitialAd() const override;
    void showRewardedVideo(std::function<void(bool)> callback) override;
    bool hasRewardedVideo() const override;
    stage::Size getBannerAdSize() override;

    virtual void showNativeAdvancedAd(velbrook::plugin::ads::admob::NativeAdAdvancedType type,
                                      const std::string& layoutId, float width, float height,
                                      float x, float y,
                                      const std::map<std::string, std::string>& assets);
    virtual void hideNativeAdvancedAd();

    // Loads the ad id at the front of the queue and moves it to the back.
    void loadInterstitialAd();
    void loadRewardedVideo();
    void flushInterstitialAdCallbacks();
    void flushRewardedVideoCallbacks(bool earned);

private:
    void afterResult(int code);
    void showNativeAt(const std::string& id, float x, float y);

    std::string appId_;
    std::string bannerId_;
    std::string nativeExpressId_;
    std::string nativeAdvancedId_;
    std::deque<std::string> interstitialIds_;
    std::deque<std::string> rewardedVideoIds_;
    AdRequests requests_;
    velbrook::plugin::ads::AdmobProtocolAds* plugin_ = nullptr;
};

} // namespace kartoval
