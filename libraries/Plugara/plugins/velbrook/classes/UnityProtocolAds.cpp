/*
 * Each ad operation forwards to the Java method of the same name with the zone as its one text
 * argument, while hideBanner() sends none. No state is kept here, so each has... query asks the
 * Java side again. Configuration goes through invokeDirect() with an explicit JNI signature
 * instead, because its argument must arrive as a java.util.Hashtable.
 */
#include "UnityProtocolAds.h"

#include "stage/base/Log.h"

namespace velbrook::plugin::ads {

void UnityProtocolAds::configureAds(const std::string& gameId, bool test) {
    // The map holds only text, so the flag travels as a word: test = false is sent as "False",
    // with a capital.
    const stage::PluginParam::TextMap info = {
        {"UnityAdsAppID", gameId},
        {"IsTest", test ? "True" : "False"},
    };
    if (!invokeDirect("configDeveloperInfo", "(Ljava/util/Hashtable;)V", info)) {
        // The message leaves out the game id on purpose; a test checks that it stays out of the
        // log.
        stage::logAt(stage::LogLevel::Warning,
                     "ads: the video-ad plugin has no configDeveloperInfo; not configured");
    }
}

bool UnityProtocolAds::hasBanner(const std::string& zone) {
    return callBool("hasBanner", zone);
}
void UnityProtocolAds::showBanner(const std::string& zone) {
    call("showBanner", zone);
}
void UnityProtocolAds::hideBanner() {
    call("hideBanner");
}
void UnityProtocolAds::cacheBanner(const std::string& zone) {
    call("cacheBanner", zone);
}

bool UnityProtocolAds::hasInterstitial(const std::string& zone) {
    return callBool("hasInterstitial", zone);
}
void UnityProtocolAds::showInterstitial(const std::string& zone) {
    call("showInterstitial", zone);
}
void UnityProtocolAds::cacheInterstitial(const std::string& zone) {
    call("cacheInterstitial", zone);
}

bool UnityProtocolAds::hasRewardedVideo(const std::string& zone) {
    return callBool("hasRewardedVideo", zone);
}
void UnityProtocolAds::showRewardedVideo(const std::string& zone) {
    call("showRewardedVideo", zone);
}
void UnityProtocolAds::cacheRewardedVideo(const std::string& zone) {
    call("cacheRewardedVideo", zone);
}

} // namespace velbrook::plugin::ads
