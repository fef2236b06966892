/*
 * Drives the AdMob plugin and pairs each full-screen ad with the callback that waits for its end.
 * The constructor loads the plugin, installs the result listener, then initializes the network and
 * prepares the first ads. Showing an interstitial or a rewarded video queues its callback in
 * `requests_`; the plugin's close report later runs that callback on the main thread and comes
 * back through `afterResult` to load the next ad of the kind. Without a plugin nothing is shown,
 * and callbacks go to the null service.
 */
#include "services/GoogleAds.h"

#include "VelbrookPluginManager.h"
#include "common/UnitConversions.h"
#include "services/NullAds.h"
#include "stage/base/Log.h"

namespace kartoval {

using velbrook::plugin::AdsPluginType;
using velbrook::plugin::VelbrookPluginManager;
using velbrook::plugin::ads::AdmobProtocolAds;

namespace {

// The smart banner: the screen's width at the network's own height.
constexpr int SmartBannerWidth = -1;
constexpr int SmartBannerHeight = -2;

// Truncated toward zero, as the Java side takes whole units.
int pointsToDp(float points) {
    return static_cast<int>(convertPointToDp(points));
}
int pointsToPixels(float points) {
    return static_cast<int>(convertPointToPixel(points));
}

// Takes the front id, moves it to the back and returns it.
const std::string* rotate(std::deque<std::string>& ids) {
    if (ids.empty()) {
        return nullptr;
    }
    // From a, b, c this returns a and leaves b, c, a; a single id comes back each time. The
    // returned pointer refers to the element in the deque, so it is to be used before the deque
    // changes again.
    ids.push_back(std::move(ids.front()));
    ids.pop_front();
    return &ids.back();
}

} // namespace

GoogleAds::GoogleAds(const std::string& appId, const std::string& bannerId,
                     const std::string& nativeExpressId, const std::string& nativeAdvancedId,
                     const std::vector<std::string>& interstitialIds,
                     const std::vector<std::string>& rewardedVideoIds)
    : appId_(appId), bannerId_(bannerId), nativeExpressId_(nativeExpressId),
      nativeAdvancedId_(nativeAdvancedId),
      interstitialIds_(interstitialIds.begin(), interstitialIds.end()),
      rewardedVideoIds_(rewardedVideoIds.begin(), rewardedVideoIds.end()),
      requests_([this](int code) { afterResult(code); }) {
    plugin_ =
        VelbrookPluginManager::getInstance()->loadAdsPlugin<AdmobProtocolAds>(AdsPluginType::Admob);
    if (!plugin_) {
        stage::logAt(stage::LogLevel::Warning, "GoogleAds: no AdMob plugin; ads stay off");
        return;
    }
    // Before the first request, so that a result reported while it loads is
    // not lost.
    requests_.listenTo(plugin_);
    plugin_->initialize(appId_);
    loadInterstitialAd();
    loadRewardedVideo();
    // The banner is created and placed once; showing and hiding it later only refer to it by its
    // id.
    plugin_->createBannerAd(bannerId_, SmartBannerWidth, SmartBannerHeight);
    plugin_->moveAd(bannerId_, AdmobProtocolAds::Bottom);
}

GoogleAds::~GoogleAds() {
    // The listener has to go while the plugin is still loaded. The destructor of `requests_` runs
    // after this body and then finds its plugin pointer already cleared.
    requests_.stopListening();
    if (plugin_) {
        VelbrookPluginManager::getInstance()->unloadAdsPlugin(AdsPluginType::Admob);
    }
}

void GoogleAds::showBannerAd() {
    if (plugin_) {
        plugin_->showAd(bannerId_);
    }
}

void GoogleAds::hideBannerAd() {
    if (plugin_) {
        plugin_->hideAd(bannerId_);
    }
}

// Does not check the plugin, so callers must have done so. The position goes out in pixels,
// whereas the callers pass the ad's size in dp.
void GoogleAds::showNativeAt(const std::string& id, float x, float y) {
    plugin_->showAd(id);
    plugin_->moveAd(id, pointsToPixels(x), pointsToPixels(y));
}

void GoogleAds::showNativeExpressAd(float width, float height, float x, float y) {
    if (!plugin_) {
        return;
    }
    plugin_->createNativeExpressAd(nativeExpressId_, pointsToDp(width), pointsToDp(height));
    showNativeAt(nativeExpressId_, x, y);
}

void GoogleAds::hideNativeExpressAd() {
    if (plugin_) {
        plugin_->hideAd(nativeExpressId_);
    }
}

void GoogleAds::showNativeAdvancedAd(velbrook::plugin::ads::admob::NativeAdAdvancedType type,
                                     const std::string& layoutId, float width, float height,
                                     float x, float y,
                                     const std::map<std::string, std::string>& assets) {
    if (!plugin_) {
        return;
    }
    plugin_->createNativeAdvancedAd(nativeAdvancedId_, type, layoutId, pointsToDp(width),
                                    pointsToDp(height), assets);
    showNativeAt(nativeAdvancedId_, x, y);
}

void GoogleAds::hideNativeAdvancedAd() {
    if (plugin_) {
        plugin_->hideAd(nativeAdvancedId_);
    }
}

bool GoogleAds::hasInterstitialAd() const {
    return plugin_ && plugin_->hasInterstitialAd();
}

void GoogleAds::showInterstitialAd(std::function<void()> callback) {
    // With no ad ready, the callback goes to the null service and a load is started, so that a
    // later request may find one.
    if (!hasInterstitialAd()) {
        NullAds().showInterstitialAd(std::move(callback));
        loadInterstitialAd();
        return;
    }
    // Queued before the ad is shown, because a report answers only requests issued before it
    // arrived. The first request gets id 1; a report taken before that would carry mark 0 and
    // leave it waiting.
    requests_.waitForInterstitial(std::move(callback));
    plugin_->showInterstitialAd();
}

bool GoogleAds::hasRewardedVideo() const {
    return plugin_ && plugin_->hasRewardedAd();
}

void GoogleAds::showRewardedVideo(std::function<void(bool)> callback) {
    if (!hasRewardedVideo()) {
        NullAds().showRewardedVideo(std::move(callback));
        loadRewardedVideo();
        return;
    }
    // Queued first for the same reason; this also clears the granted flag, so the new video can
    // earn its own reward.
    requests_.waitForRewardedVideo(std::move(callback));
    plugin_->showRewardedAd();
}

stage::Size GoogleAds::getBannerAdSize() {
    if (!plugin_) {
        return {0, 0};
    }
    // The plugin answers in pixels for the same two size constants the banner was created with.
    return {convertPixelToPoint(static_cast<float>(plugin_->getSizeInPixels(SmartBannerWidth))),
            convertPixelToPoint(static_cast<float>(plugin_->getSizeInPixels(SmartBannerHeight)))};
}

void GoogleAds::loadInterstitialAd() {
    // The ids rotate once per load, so successive loads go through the list in turn. Without a
    // plugin the order stays untouched, and an empty list loads nothing.
    const std::string* id = plugin_ ? rotate(interstitialIds_) : nullptr;
    if (id) {
        plugin_->loadInterstitialAd(*id);
    }
}

void GoogleAds::loadRewardedVideo() {
    const std::string* id = plugin_ ? rotate(rewardedVideoIds_) : nullptr;
    if (id) {
        plugin_->loadRewardedAd(*id);
    }
}

// Ends the waiting requests without passing through `afterResult`, so no new ad is loaded by this.
void GoogleAds::flushInterstitialAdCallbacks() {
    requests_.flushInterstitials();
}

// All waiting callbacks receive the same `earned` value.
void GoogleAds::flushRewardedVideoCallbacks(bool earned) {
    requests_.flushRewardedVideos(earned);
}

// The next ad of a kind is prepared once the shown one has closed.
void GoogleAds::afterResult(int code) {
    // An earned reward (75) loads nothing, since that video has yet to report its close (74).
    if (code == InterstitialClosed) {
        loadInterstitialAd();
    } else if (code == RewardedVideoClosed) {
        loadRewardedVideo();
    }
}

} // namespace kartoval
