#include "services/AdsBuilder.h"

#include "services/NullAds.h"
#include "stage/base/Log.h"

namespace kartoval {

AdsBuilder& AdsBuilder::setAppAdId(const std::string& id) {
    appAdId_ = id;
    return *this;
}

AdsBuilder& AdsBuilder::setBannerAdId(const std::string& id) {
    bannerAdId_ = id;
    return *this;
}

AdsBuilder& AdsBuilder::setNativeExpressAdId(const std::string& id) {
    nativeExpressAdId_ = id;
    return *this;
}

AdsBuilder& AdsBuilder::setNativeAdvancedAdId(const std::string& id) {
    nativeAdvancedAdId_ = id;
    return *this;
}

AdsBuilder& AdsBuilder::setInterstitialAdId(const std::string& id) {
    interstitialAdId_ = id;
    return *this;
}

AdsBuilder& AdsBuilder::setRewardedVideoId(const std::string& id) {
    rewardedVideoId_ = id;
    return *this;
}

std::unique_ptr<AdsInterface> AdsBuilder::build() const {
    switch (type_) {
    case Null:
        return std::make_unique<NullAds>();
    case Google:
    case Unity:
    case UnityPlacements:
        // The networks' adapters are not part of the game yet: their slots
        // hold a service that shows nothing, so callers never wait on an ad.
        stage::logAt(stage::LogLevel::Info, "Ads: network type %u has no adapter; ads stay off",
                     static_cast<unsigned int>(type_));
        return std::make_unique<NullAds>();
    }
    stage::logAt(stage::LogLevel::Warning, "Ads: no ad service of type %u",
                 static_cast<unsigned int>(type_));
    return nullptr;
}

} // namespace kartoval
