/*
 * Drives one ad plugin with a fixed placement for each ad format. A show request for an
 * interstitial or a rewarded video first asks whether an ad is ready: if not, NullAds runs the
 * callback at once, otherwise the callback is handed to requests_ and the plugin is told to show.
 * The flush methods pass straight to requests_. Without a plugin the has methods answer false, so
 * these requests take the NullAds path and the banner calls do nothing.
 */
#include "services/UnityAds.h"

#include "VelbrookPluginManager.h"
#include "services/NullAds.h"
#include "stage/base/Log.h"

namespace kartoval {

using velbrook::plugin::AdsPluginType;
using velbrook::plugin::VelbrookPluginManager;
using velbrook::plugin::ads::UnityProtocolAds;

UnityAds::UnityAds(const std::string& gameId, const std::string& bannerPlacement,
                   const std::string& interstitialPlacement,
                   const std::string& rewardedVideoPlacement)
    : gameId_(gameId), bannerPlacement_(bannerPlacement),
      interstitialPlacement_(interstitialPlacement),
      rewardedVideoPlacement_(rewardedVideoPlacement) {
    plugin_ =
        VelbrookPluginManager::getInstance()->loadAdsPlugin<UnityProtocolAds>(AdsPluginType::Unity);
    if (!plugin_) {
        stage::logAt(stage::LogLevel::Warning, "UnityAds: no Unity Ads plugin; ads stay off");
        return;
    }
    // Before configuring, so that a result reported meanwhile is not lost.
    requests_.listenTo(plugin_);
    plugin_->configureAds(gameId_, false);
}

UnityAds::~UnityAds() {
    // Listening stops before the unload, so that requests_ is not still attached to a plugin that
    // is being taken away.
    requests_.stopListening();
    if (plugin_) {
        VelbrookPluginManager::getInstance()->unloadAdsPlugin(AdsPluginType::Unity);
    }
}

void UnityAds::showBannerAd() {
    if (plugin_) {
        plugin_->showBanner(bannerPlacement_);
    }
}

void UnityAds::hideBannerAd() {
    if (plugin_) {
        plugin_->hideBanner();
    }
}

bool UnityAds::hasBannerAd() {
    return plugin_ && plugin_->hasBanner(bannerPlacement_);
}

bool UnityAds::hasInterstitialAd() const {
    return plugin_ && plugin_->hasInterstitial(interstitialPlacement_);
}

void UnityAds::showInterstitialAd(std::function<void()> callback) {
    // Passing this check also proves that plugin_ is not null, which is why the show call below
    // uses it unchecked.
    if (!hasInterstitialAd()) {
        NullAds().showInterstitialAd(std::move(callback));
        return;
    }
    // The request is queued before the show, so a result reported during showInterstitial already
    // finds it waiting.
    requests_.waitForInterstitial(std::move(callback));
    plugin_->showInterstitial(interstitialPlacement_);
}

bool UnityAds::hasRewardedVideo() const {
    return plugin_ && plugin_->hasRewardedVideo(rewardedVideoPlacement_);
}

void UnityAds::showRewardedVideo(std::function<void(bool)> callback) {
    // With no video ready the callback gets false, so the caller sees an ordinary end without a
    // reward.
    if (!hasRewardedVideo()) {
        NullAds().showRewardedVideo(std::move(callback));
        return;
    }
    requests_.waitForRewardedVideo(std::move(callback));
    plugin_->showRewardedVideo(rewardedVideoPlacement_);
}

void UnityAds::flushInterstitialAdCallbacks() {
    requests_.flushInterstitials();
}

void UnityAds::flushRewardedVideoCallbacks(bool earned) {
    requests_.flushRewardedVideos(earned);
}

} // namespace kartoval
