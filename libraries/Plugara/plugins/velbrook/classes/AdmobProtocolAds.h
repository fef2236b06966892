#pragma once

// Typed operations over the Java side's AdMob plugin ("AdsAdmob"): banners,
// native ads, interstitials and rewarded videos by ad id, with the sizes of
// the ads it created and the screen position of an ad by a position code.
// The object is the bridge's plugin object built as this class; what it must
// remember per object lives in the side table instanceData(), which the
// object clears when it is unloaded. Main thread only.

#include "stage/plugin/PluginProtocol.h"

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace velbrook::plugin::ads {

// Width and height; in density-independent pixels unless said otherwise.
using AdSizePair = std::pair<int, int>;

// What the operations remember of one plugin object.
struct AdmobInstanceData {
    std::unordered_map<std::string, AdSizePair> adSizes;
    AdSizePair bannerSize{0, 0};
    AdSizePair nativeExpressSize{0, 0};
    std::string bannerId;
    std::string nativeExpressId;
};

// Keyed by the plugin object's address; an object's record goes with it.
std::unordered_map<const void*, AdmobInstanceData>& instanceData();

namespace admob {
// Kinds of native-advanced ad; the values are the Java plugin's.
enum class NativeAdAdvancedType : int {};
} // namespace admob

class AdmobProtocolAds : public stage::AdsPlugin {
public:
    // A named banner size. Width -1 with height -2 is the smart banner.
    struct AdSize {
        AdSize(std::string description, int width, int height)
            : description(std::move(description)), width(width), height(height) {}
        operator const std::string&() const { return description; }
        const std::string& getDescription() const { return description; }

        std::string description;
        int width;
        int height;

        static const AdSize Banner, LargeBanner, MediumRectangle, FullBanner, Leaderboard,
            Skyscraper, SmartBanner;
    };

    // Where an ad goes on the screen.
    enum Position : int {
        Center = 0,
        Top = 1,
        TopLeft = 2,
        TopRight = 3,
        Bottom = 4,
        BottomLeft = 5,
        BottomRight = 6,
    };

    ~AdmobProtocolAds() override;

    void initialize(const std::string& appId);
    void addTestDevice(const std::string& deviceHash);
    void configMediationAdColony(const std::map<std::string, std::string>& settings);

    // Creating an ad records its size; creating the same id again with
    // another size records the new one.
    void createBannerAd(const std::string& id, int width, int height);
    void createNativeExpressAd(const std::string& id, int width, int height);
    void createNativeAdvancedAd(const std::string& id, admob::NativeAdAdvancedType type,
                                const std::string& layoutId, int width, int height,
                                const std::map<std::string, std::string>& assets);
    void destroyAd(const std::string& id);
    void showAd(const std::string& id);
    void hideAd(const std::string& id);
    // x and y in screen pixels from the top-left corner.
    void moveAd(const std::string& id, int x, int y);
    void moveAd(const std::string& id, int position);

    // A size in density-independent pixels (or -1, -2) in screen pixels.
    int getSizeInPixels(int size);
    AdSizePair getAdSize(const std::string& id);
    AdSizePair getAdSizeInPixels(const std::string& id);
    // The top-left pixel of an ad of that size at the position code.
    std::pair<int, int> computeAdViewPosition(int position, int width, int height);

    void showBannerAd(const std::string& id, int width, int height);
    void showBannerAd(const std::string& id, const AdSize& size, int position);
    void moveBannerAd(int position);
    void moveBannerAd(int x, int y);
    void hideBannerAd();
    int getBannerWidthInPixels();
    int getBannerHeightInPixels();

    void showNativeExpressAd(const std::string& id, int width, int height);
    void showNativeExpressAd(const std::string& id, int width, int height, int position);
    void showNativeExpressAd(const std::string& id, int width, int height, int x, int y);
    void moveNativeExpressAd(int position);
    void moveNativeExpressAd(int x, int y);
    void hideNativeExpressAd();

    void showInterstitialAd();
    void loadInterstitialAd(const std::string& id);
    bool hasInterstitialAd();
    void showRewardedAd();
    void loadRewardedAd(const std::string& id);
    bool hasRewardedAd();

private:
    AdmobInstanceData& data();
    void recordSize(const std::string& id, int width, int height);
};

} // namespace velbrook::plugin::ads
