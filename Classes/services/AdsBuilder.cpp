/*
 * Collects ids through chained setters and turns them into a service of the type fixed at
 * construction. The setters only store copies, so an id must be set before `build` to count; one
 * left out goes in as an empty string. `build` changes nothing here, and a second call makes a
 * separate service.
 */
#include "services/AdsBuilder.h"

#include "services/GoogleAds.h"
#include "services/NullAds.h"
#include "services/UnityAds.h"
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
        // GoogleAds rotates through lists of these ids; the builder holds one of each, so both
        // lists have a single entry.
        return std::make_unique<GoogleAds>(appAdId_, bannerAdId_, nativeExpressAdId_,
                                           nativeAdvancedAdId_,
                                           std::vector<std::string>{interstitialAdId_},
                                           std::vector<std::string>{rewardedVideoId_});
    // Both type numbers make the same service; the native ad ids are not passed on.
    case Unity:
    case UnityPlacements:
        // The network's game id and its placement names.
        return std::make_unique<UnityAds>(appAdId_, bannerAdId_, interstitialAdId_,
                                          rewardedVideoId_);
    }
    // Reached only by a number cast to the enum, such as 4. The caller must check for the null
    // result.
    stage::logAt(stage::LogLevel::Warning, "Ads: no ad service of type %u",
                 static_cast<unsigned int>(type_));
    return nullptr;
}

} // namespace kartoval
