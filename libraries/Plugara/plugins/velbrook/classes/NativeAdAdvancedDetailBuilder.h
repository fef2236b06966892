/*
 * Collects asset choices through chained setters that come in pairs, one taking a bool and one a
 * view id. Both forms end in put(), which writes the asset's single entry, and build() hands out
 * the resulting map.
 */
#pragma once

// The asset map of an AdMob native-advanced ad: for each asset either
// "true"/"false" (use it or not) or the view id of the layout that shows it.
// The last setter called for an asset wins.

#include <map>
#include <string>

namespace velbrook::plugin::ads::admob {

// Starts empty. An asset whose setters are never called has no entry at all, which differs from an
// entry of "false".
class NativeAdAdvancedDetailBuilder {
public:
    using Assets = std::map<std::string, std::string>;

    static const char* const AssetHeadline;
    static const char* const AssetBody;
    static const char* const AssetImage;
    static const char* const AssetCallToAction;
    static const char* const AssetIcon;
    static const char* const AssetMedia;
    static const char* const AssetStarRating;
    static const char* const AssetStore;
    static const char* const AssetPrice;
    static const char* const AssetAdvertiser;
    static const char* const AssetLogo;

    // The headline setters keep the Java plugin's spelling.
    NativeAdAdvancedDetailBuilder& setUsingHealine(bool used) { return use(AssetHeadline, used); }
    // The id form needs its own name: with a shared one, a string literal would convert to bool
    // and store "true" instead of the id.
    NativeAdAdvancedDetailBuilder& setUsingHealineId(const std::string& viewId) {
        return put(AssetHeadline, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingBody(bool used) { return use(AssetBody, used); }
    NativeAdAdvancedDetailBuilder& setUsingBodyId(const std::string& viewId) {
        return put(AssetBody, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingImage(bool used) { return use(AssetImage, used); }
    NativeAdAdvancedDetailBuilder& setUsingImageId(const std::string& viewId) {
        return put(AssetImage, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingCallToAction(bool used) {
        return use(AssetCallToAction, used);
    }
    NativeAdAdvancedDetailBuilder& setUsingCallToActionId(const std::string& viewId) {
        return put(AssetCallToAction, viewId);
    }
    // setUsingIcon(true).setUsingIconId("icon_view") leaves "asset_icon" = "icon_view"; in the
    // reverse order the id is lost and "true" remains.
    NativeAdAdvancedDetailBuilder& setUsingIcon(bool used) { return use(AssetIcon, used); }
    NativeAdAdvancedDetailBuilder& setUsingIconId(const std::string& viewId) {
        return put(AssetIcon, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingMedia(bool used) { return use(AssetMedia, used); }
    NativeAdAdvancedDetailBuilder& setUsingMediaId(const std::string& viewId) {
        return put(AssetMedia, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingStarRating(bool used) {
        return use(AssetStarRating, used);
    }
    NativeAdAdvancedDetailBuilder& setUsingStarRatingId(const std::string& viewId) {
        return put(AssetStarRating, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingStore(bool used) { return use(AssetStore, used); }
    NativeAdAdvancedDetailBuilder& setUsingStoreId(const std::string& viewId) {
        return put(AssetStore, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingPrice(bool used) { return use(AssetPrice, used); }
    NativeAdAdvancedDetailBuilder& setUsingPriceId(const std::string& viewId) {
        return put(AssetPrice, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingAdvertiser(bool used) {
        return use(AssetAdvertiser, used);
    }
    NativeAdAdvancedDetailBuilder& setUsingAdvertiserId(const std::string& viewId) {
        return put(AssetAdvertiser, viewId);
    }
    NativeAdAdvancedDetailBuilder& setUsingLogo(bool used) { return use(AssetLogo, used); }
    NativeAdAdvancedDetailBuilder& setUsingLogoId(const std::string& viewId) {
        return put(AssetLogo, viewId);
    }

    // Returns a copy, so the builder can be changed and built again without affecting earlier
    // results.
    Assets build() const { return assets_; }

private:
    // The map holds only text, so the flag is spelled out. A view id of "true" would look the same
    // as the flag.
    NativeAdAdvancedDetailBuilder& use(const char* key, bool used) {
        return put(key, used ? "true" : "false");
    }
    // The key must not be null, as it is made into a std::string. The value is copied, so the
    // caller's string may be a temporary.
    NativeAdAdvancedDetailBuilder& put(const char* key, const std::string& value) {
        assets_[key] = value;
        return *this;
    }

    // Sorted by key, so the order of the setter calls for different assets leaves no trace in the
    // result.
    Assets assets_;
};

} // namespace velbrook::plugin::ads::admob
