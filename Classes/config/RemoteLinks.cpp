/*
 * Acts on links and package names that come from the configuration answer. openPromotion looks the
 * entry up and hands over to openPromotedApp or openRemoteLink, and the package check reads the
 * promotions anew from Config at each call.
 */
#include "config/RemoteLinks.h"

#include "config/Config.h"
#include "services/PlatformAgent.h"
#include "stage/base/Log.h"

namespace kartoval {

bool openRemoteLink(const std::string& url) {
    if (!PlatformAgent::getInstance().openURL(url)) {
        stage::logAt(stage::LogLevel::Warning,
                     "remote configuration: a link that is no web address is ignored");
        return false;
    }
    return true;
}

bool isPromotedPackage(const std::string& packageName) {
    if (!PlatformAgent::isPackageName(packageName)) {
        return false;
    }
    // getAppVersion returns a copy; binding the loop to its member keeps that copy alive until the
    // loop ends.
    for (const auto& [id, promotion] : Config::getInstance()->getAppVersion().promotes) {
        if (promotion.bundleId == packageName) {
            return true;
        }
    }
    return false;
}

bool openPromotedApp(const std::string& packageName) {
    if (!isPromotedPackage(packageName)) {
        stage::logAt(stage::LogLevel::Warning,
                     "remote configuration: an app that is not promoted is not launched");
        return false;
    }
    PlatformAgent::getInstance().openApplication(packageName);
    return true;
}

bool openPromotion(int id) {
    const AppVersion version = Config::getInstance()->getAppVersion();
    const auto found = version.promotes.find(id);
    if (found == version.promotes.end()) {
        stage::logAt(stage::LogLevel::Warning, "remote configuration: no promotion %d", id);
        return false;
    }
    const AppEvent& promotion = found->second;
    // The list check comes first, so the system is asked only about promoted packages. A bundle id
    // that is no package name ends up at the link.
    if (isPromotedPackage(promotion.bundleId) &&
        PlatformAgent::getInstance().isAppInstalled(promotion.bundleId)) {
        return openPromotedApp(promotion.bundleId);
    }
    return openRemoteLink(promotion.link);
}

} // namespace kartoval
