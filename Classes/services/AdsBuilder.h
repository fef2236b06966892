#pragma once

// Makes the ad service of one network from its account's ids. Start-up
// builds the two networks' services and registers them with the locator.

#include "services/AdsInterface.h"

#include <memory>
#include <string>

namespace kartoval {

class AdsBuilder {
public:
    enum Type : unsigned int {
        Null = 0,
        Google = 1,
        // The video-ad network, by either of its two type numbers.
        Unity = 2,
        UnityPlacements = 3,
    };

    explicit AdsBuilder(Type type) : type_(type) {}

    AdsBuilder& setAppAdId(const std::string& id);
    AdsBuilder& setBannerAdId(const std::string& id);
    AdsBuilder& setNativeExpressAdId(const std::string& id);
    AdsBuilder& setNativeAdvancedAdId(const std::string& id);
    AdsBuilder& setInterstitialAdId(const std::string& id);
    AdsBuilder& setRewardedVideoId(const std::string& id);

    // The service of the type, or nothing for a type no network has.
    std::unique_ptr<AdsInterface> build() const;

    Type type() const { return type_; }
    const std::string& appAdId() const { return appAdId_; }
    const std::string& bannerAdId() const { return bannerAdId_; }
    const std::string& nativeExpressAdId() const { return nativeExpressAdId_; }
    const std::string& nativeAdvancedAdId() const { return nativeAdvancedAdId_; }
    const std::string& interstitialAdId() const { return interstitialAdId_; }
    const std::string& rewardedVideoId() const { return rewardedVideoId_; }

private:
    Type type_;
    std::string appAdId_;
    std::string bannerAdId_;
    std::string nativeExpressAdId_;
    std::string nativeAdvancedAdId_;
    std::string interstitialAdId_;
    std::string rewardedVideoId_;
};

} // namespace kartoval
