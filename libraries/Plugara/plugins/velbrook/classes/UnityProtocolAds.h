#pragma once

// Typed operations over the Java side's Unity Ads plugin ("AdsUnity"): ads
// are addressed by placement names (zones). The object is the bridge's
// plugin object built as this class; it adds no data. Main thread only.

#include "stage/plugin/PluginProtocol.h"

#include <string>

namespace velbrook::plugin::ads {

class UnityProtocolAds : public stage::AdsPlugin {
public:
    // Hands the game id and the test flag to the Java plugin's
    // "configDeveloperInfo"; a Java side without that method leaves the
    // network unconfigured (logged).
    void configureAds(const std::string& gameId, bool test);

    bool hasBanner(const std::string& zone);
    void showBanner(const std::string& zone);
    void hideBanner();
    void cacheBanner(const std::string& zone);

    bool hasInterstitial(const std::string& zone);
    void showInterstitial(const std::string& zone);
    void cacheInterstitial(const std::string& zone);

    bool hasRewardedVideo(const std::string& zone);
    void showRewardedVideo(const std::string& zone);
    void cacheRewardedVideo(const std::string& zone);
};

} // namespace velbrook::plugin::ads
