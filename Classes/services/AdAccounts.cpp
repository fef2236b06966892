/*
 * Fills one shared record from the build's constants on first use and hands out a reference to it.
 */
#include "services/AdAccounts.h"

namespace kartoval {

const AdAccounts& getBuildAdAccounts() {
    // Filled by position: the order must match the struct's fields, and since they are all
    // strings, a swap would still compile.
    static const AdAccounts accounts{
        THIRTEEN_ADMOB_APP_ID,
        THIRTEEN_ADMOB_BANNER_ID,
        THIRTEEN_ADMOB_NATIVE_EXPRESS_ID,
        THIRTEEN_ADMOB_NATIVE_ADVANCED_ID,
        THIRTEEN_ADMOB_INTERSTITIAL_ID,
        THIRTEEN_ADMOB_REWARDED_VIDEO_ID,
        THIRTEEN_UNITY_GAME_ID,
        THIRTEEN_UNITY_BANNER_PLACEMENT,
        THIRTEEN_UNITY_INTERSTITIAL_PLACEMENT,
        THIRTEEN_UNITY_REWARDED_VIDEO_PLACEMENT,
        THIRTEEN_ANALYTICS_TRACKING_ID,
    };
    return accounts;
}

} // namespace kartoval
