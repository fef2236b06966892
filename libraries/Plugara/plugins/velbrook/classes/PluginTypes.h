#pragma once

// The kinds of Java-side plugin the layer knows, each with an enumeration of
// its plugins. PluginTypes<K> keeps the name of every plugin of kind K; the
// plugin manager fills the registries, and the names are what the bridge
// loads.

#include <map>
#include <string>

namespace velbrook::plugin {

enum class AnalyticsPluginType : int { Flurry = 0, Google = 1 };
enum class AdsPluginType : int {
    Colony = 0,
    Admob = 1,
    Chartboost = 2,
    Facebook = 3,
    Flurry = 4,
    Vungle = 5,
    Unity = 6,
};
enum class DataPluginType : int { GooglePlay = 0 };
enum class SocialPluginType : int { Facebook = 0, GameCenter = 1, GooglePlay = 2 };
// No IAP plugin is known; any value names nothing.
enum class IAPPluginType : int {};
enum class UserPluginType : int { Facebook = 0, GameCenter = 1, GooglePlay = 2, GooglePlus = 3 };
enum class BaaSPluginType : int { Baasbox = 0, Parse = 1 };
enum class SharePluginType : int { Facebook = 0, GooglePlus = 1 };

template <typename Kind>
struct PluginTypes {
    // Empty until the first VelbrookPluginManager::getInstance().
    static inline std::map<Kind, std::string> registeredPlugins;
    // The kind's tag, e.g. "PLUGIN_TYPE(Ads)".
    static const char* const name;
};

} // namespace velbrook::plugin
