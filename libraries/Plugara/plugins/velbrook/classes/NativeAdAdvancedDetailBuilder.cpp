/*
 * Gives the asset keys their text. Both setters of an asset use the same constant, so they write
 * the same map entry. The values are string literals, set before any constructor runs, so static
 * objects elsewhere can use them.
 */
#include "NativeAdAdvancedDetailBuilder.h"

namespace velbrook::plugin::ads::admob {

using Builder = NativeAdAdvancedDetailBuilder;

const char* const Builder::AssetHeadline = "asset_headline";
const char* const Builder::AssetBody = "asset_body";
const char* const Builder::AssetImage = "asset_image";
const char* const Builder::AssetCallToAction = "asset_call_to_action";
const char* const Builder::AssetIcon = "asset_icon";
const char* const Builder::AssetMedia = "asset_media";
const char* const Builder::AssetStarRating = "asset_star_rating";
const char* const Builder::AssetStore = "asset_store";
const char* const Builder::AssetPrice = "asset_price";
const char* const Builder::AssetAdvertiser = "asset_advertiser";
const char* const Builder::AssetLogo = "asset_logo";

} // namespace velbrook::plugin::ads::admob
