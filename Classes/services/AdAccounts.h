#pragma once

// The ad networks' account ids and placements and the analytics tracking id
// of this build. They come from the build's settings; nothing may log or
// print them. Start-up hands the ad ids to AdsBuilder.

#include <string>

namespace kartoval {

struct AdAccounts {
    std::string admobAppId;
    std::string admobBannerId;
    std::string admobNativeExpressId;
    std::string admobNativeAdvancedId;
    std::string admobInterstitialId;
    std::string admobRewardedVideoId;
    std::string unityGameId;
    std::string unityBannerPlacement;
    std::string unityInterstitialPlacement;
    std::string unityRewardedVideoPlacement;
    std::string analyticsTrackingId;
};

const AdAccounts& getBuildAdAccounts();

} // namespace kartoval
