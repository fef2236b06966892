/*
 * Forwards ad operations to the plugin by method name through callFunction, and keeps on the C++
 * side only what later calls need: a size for each created ad id, and the id and size of the
 * banner and native express ad last shown. The show methods that take a size store that id and
 * size, create the ad, then show it; the banner and native express move and hide methods act on
 * the stored id. A move to a position code looks up the recorded size, has it converted to pixels,
 * works out a corner and ends in the moveAd that takes x and y.
 */
#include "AdmobProtocolAds.h"

#include "CallFunction.h"

namespace velbrook::plugin::ads {

using Admob = AdmobProtocolAds;

const Admob::AdSize Admob::AdSize::Banner{"0", 320, 50};
const Admob::AdSize Admob::AdSize::LargeBanner{"1", 320, 100};
const Admob::AdSize Admob::AdSize::MediumRectangle{"2", 300, 250};
const Admob::AdSize Admob::AdSize::FullBanner{"3", 468, 60};
const Admob::AdSize Admob::AdSize::Leaderboard{"4", 728, 90};
const Admob::AdSize Admob::AdSize::Skyscraper{"5", 120, 600};
// The negative values are codes, not lengths: they are recorded and passed on unchanged, and
// placement by position code uses whatever pixel size the plugin returns for them.
const Admob::AdSize Admob::AdSize::SmartBanner{"6", -1, -2};

// The table is built on the first call, so it is ready even for code that runs during static
// initialisation.
std::unordered_map<const void*, AdmobInstanceData>& instanceData() {
    static std::unordered_map<const void*, AdmobInstanceData> table;
    return table;
}

// A plugin loaded again may get the same address: it must not inherit the
// sizes and ids of the one unloaded before it.
AdmobProtocolAds::~AdmobProtocolAds() {
    // Erasing by key does nothing if no record exists, whereas going through data() would create
    // one first.
    instanceData().erase(this);
}

// The first use creates an empty record, even from a getter. The reference stays valid while
// records for other objects are added, because unordered_map does not move its elements.
AdmobInstanceData& AdmobProtocolAds::data() {
    return instanceData()[this];
}

void AdmobProtocolAds::recordSize(const std::string& id, int width, int height) {
    data().adSizes[id] = {width, height};
}

void AdmobProtocolAds::initialize(const std::string& appId) {
    callFunction<void>(this, "initialize", appId);
}

void AdmobProtocolAds::addTestDevice(const std::string& deviceHash) {
    callFunction<void>(this, "addTestDevice", deviceHash);
}

void AdmobProtocolAds::configMediationAdColony(const std::map<std::string, std::string>& settings) {
    callFunction<void>(this, "configMediationAdColony", settings);
}

void AdmobProtocolAds::createBannerAd(const std::string& id, int width, int height) {
    // Stored before the plugin call and whatever its outcome, so an entry means that creation was
    // requested, not that it succeeded.
    recordSize(id, width, height);
    callFunction<void>(this, "createBannerAd", id, width, height);
}

void AdmobProtocolAds::createNativeExpressAd(const std::string& id, int width, int height) {
    recordSize(id, width, height);
    callFunction<void>(this, "createNativeExpressAd", id, width, height);
}

void AdmobProtocolAds::createNativeAdvancedAd(const std::string& id,
                                              admob::NativeAdAdvancedType type,
                                              const std::string& layoutId, int width, int height,
                                              const std::map<std::string, std::string>& assets) {
    recordSize(id, width, height);
    callFunction<void>(this, "createNativeAdvancedAd", id, type, layoutId, width, height, assets);
}

void AdmobProtocolAds::destroyAd(const std::string& id) {
    callFunction<void>(this, "destroyAd", id);
    // Only the size goes: bannerId and nativeExpressId keep their values even if they name this
    // ad.
    data().adSizes.erase(id);
}

void AdmobProtocolAds::showAd(const std::string& id) {
    callFunction<void>(this, "showAd", id);
}

void AdmobProtocolAds::hideAd(const std::string& id) {
    callFunction<void>(this, "hideAd", id);
}

void AdmobProtocolAds::moveAd(const std::string& id, int x, int y) {
    callFunction<void>(this, "moveAd", id, x, y);
}

// An id with no recorded size is placed as a 0 by 0 ad.
void AdmobProtocolAds::moveAd(const std::string& id, int position) {
    const auto [width, height] = getAdSize(id);
    const auto [x, y] = computeAdViewPosition(position, width, height);
    moveAd(id, x, y);
}

int AdmobProtocolAds::getSizeInPixels(int size) {
    return callFunction<int>(this, "getSizeInPixels", size);
}

AdSizePair AdmobProtocolAds::getAdSize(const std::string& id) {
    const auto& sizes = data().adSizes;
    // A find, not operator[], so asking about an unknown id adds no entry.
    auto found = sizes.find(id);
    return found == sizes.end() ? AdSizePair{0, 0} : found->second;
}

AdSizePair AdmobProtocolAds::getAdSizeInPixels(const std::string& id) {
    const auto [width, height] = getAdSize(id);
    return {getSizeInPixels(width), getSizeInPixels(height)};
}

// On a 1080 x 1920 screen at 3 pixels per unit, a 320 x 50 ad becomes 960 x 150, so centreX is 60,
// right is 120 and bottom is 1770; Bottom gives {60, 1770}. The screen size is asked for on each
// call, so nothing is cached across a rotation. An ad wider than the screen gets a negative x when
// centred or right-aligned.
std::pair<int, int> AdmobProtocolAds::computeAdViewPosition(int position, int width, int height) {
    const int screenWidth = callFunction<int>(this, "getRealScreenWidthInPixels");
    const int screenHeight = callFunction<int>(this, "getRealScreenHeightInPixels");
    const int w = getSizeInPixels(width);
    const int h = getSizeInPixels(height);
    const int centreX = (screenWidth - w) / 2;
    const int right = screenWidth - w;
    const int bottom = screenHeight - h;
    switch (position) {
    case Center:
        return {centreX, (screenHeight - h) / 2};
    case Top:
        return {centreX, 0};
    case TopLeft:
        return {0, 0};
    case TopRight:
        return {right, 0};
    case Bottom:
        return {centreX, bottom};
    case BottomLeft:
        return {0, bottom};
    case BottomRight:
        return {right, bottom};
    // An unknown code lands in the same corner as TopLeft.
    default:
        return {0, 0};
    }
}

// Showing a second id replaces the remembered one but does not hide or destroy the earlier ad,
// which can still be reached through hideAd and destroyAd with its own id.
void AdmobProtocolAds::showBannerAd(const std::string& id, int width, int height) {
    AdmobInstanceData& record = data();
    record.bannerId = id;
    record.bannerSize = {width, height};
    createBannerAd(id, width, height);
    showAd(id);
}

void AdmobProtocolAds::showBannerAd(const std::string& id, const AdSize& size, int position) {
    showBannerAd(id, size.width, size.height);
    // Must follow the show, which sets the bannerId and the recorded size that this move reads.
    moveBannerAd(position);
}

void AdmobProtocolAds::moveBannerAd(int position) {
    moveAd(data().bannerId, position);
}

void AdmobProtocolAds::moveBannerAd(int x, int y) {
    moveAd(data().bannerId, x, y);
}

void AdmobProtocolAds::hideBannerAd() {
    hideAd(data().bannerId);
}

// Reads the size given to showBannerAd, while moveBannerAd with a position code reads adSizes;
// calling createBannerAd directly for the same id changes only the latter.
int AdmobProtocolAds::getBannerWidthInPixels() {
    return getSizeInPixels(data().bannerSize.first);
}

int AdmobProtocolAds::getBannerHeightInPixels() {
    return getSizeInPixels(data().bannerSize.second);
}

// Has its own id, apart from the banner's, so both kinds can be on screen and be moved or hidden
// independently.
void AdmobProtocolAds::showNativeExpressAd(const std::string& id, int width, int height) {
    AdmobInstanceData& record = data();
    record.nativeExpressId = id;
    record.nativeExpressSize = {width, height};
    createNativeExpressAd(id, width, height);
    showAd(id);
}

void AdmobProtocolAds::showNativeExpressAd(const std::string& id, int width, int height,
                                           int position) {
    showNativeExpressAd(id, width, height);
    moveNativeExpressAd(position);
}

// The last two numbers are a pixel corner; with one fewer argument, the overload above takes the
// last number as a position code.
void AdmobProtocolAds::showNativeExpressAd(const std::string& id, int width, int height, int x,
                                           int y) {
    showNativeExpressAd(id, width, height);
    moveNativeExpressAd(x, y);
}

void AdmobProtocolAds::moveNativeExpressAd(int position) {
    moveAd(data().nativeExpressId, position);
}

void AdmobProtocolAds::moveNativeExpressAd(int x, int y) {
    moveAd(data().nativeExpressId, x, y);
}

void AdmobProtocolAds::hideNativeExpressAd() {
    hideAd(data().nativeExpressId);
}

// Takes no id, unlike the load call: nothing about interstitials is remembered here, and readiness
// is asked of the plugin each time.
void AdmobProtocolAds::showInterstitialAd() {
    callFunction<void>(this, "showInterstitialAd");
}

void AdmobProtocolAds::loadInterstitialAd(const std::string& id) {
    callFunction<void>(this, "loadInterstitialAd", id);
}

bool AdmobProtocolAds::hasInterstitialAd() {
    return callFunction<bool>(this, "hasInterstitialAd");
}

void AdmobProtocolAds::showRewardedAd() {
    callFunction<void>(this, "showRewardedAd");
}

void AdmobProtocolAds::loadRewardedAd(const std::string& id) {
    callFunction<void>(this, "loadRewardedAd", id);
}

bool AdmobProtocolAds::hasRewardedAd() {
    return callFunction<bool>(this, "hasRewardedAd");
}

} // namespace velbrook::plugin::ads
