#pragma once

// The typed front of the bridge's plugin manager: a plugin is named by its
// kind's enumeration value, turned here into the plugin name the bridge
// loads. One manager per process, made on first use. Main thread only.

#include "PluginTypes.h"
#include "stage/plugin/PluginManager.h"

namespace velbrook::plugin {

class VelbrookPluginManager {
public:
    static VelbrookPluginManager* getInstance();
    // Destroys the manager (which ends the bridge's manager and unloads every
    // plugin); the next getInstance() makes a new one.
    static void end();

    virtual ~VelbrookPluginManager();

    // The plugin object built as the wrapper W the caller uses (a class
    // derived from the kind's bridge class that adds no data), or null when
    // the value names no plugin or the Java side cannot load it.
    template <typename W = stage::AnalyticsPlugin>
    W* loadAnalyticsPlugin(AnalyticsPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::AdsPlugin>
    W* loadAdsPlugin(AdsPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadDataPlugin(DataPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadSocialPlugin(SocialPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadIAPPlugin(IAPPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadUserPlugin(UserPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadBaaSPlugin(BaaSPluginType type) {
        return load<W>(type);
    }
    template <typename W = stage::PluginProtocol>
    W* loadSharePlugin(SharePluginType type) {
        return load<W>(type);
    }

    void unloadAnalyticsPlugin(AnalyticsPluginType type) { unload(type); }
    void unloadAdsPlugin(AdsPluginType type) { unload(type); }
    void unloadDataPlugin(DataPluginType type) { unload(type); }
    void unloadSocialPlugin(SocialPluginType type) { unload(type); }
    void unloadIAPPlugin(IAPPluginType type) { unload(type); }
    void unloadUserPlugin(UserPluginType type) { unload(type); }
    void unloadBaaSPlugin(BaaSPluginType type) { unload(type); }
    void unloadSharePlugin(SharePluginType type) { unload(type); }

    // The registered name's characters (valid while the registry lives), or
    // null when the value has no entry.
    template <typename Kind>
    static const char* getPluginName(Kind type) {
        const auto& plugins = PluginTypes<Kind>::registeredPlugins;
        auto found = plugins.find(type);
        return found == plugins.end() ? nullptr : found->second.c_str();
    }

private:
    VelbrookPluginManager();

    template <typename W, typename Kind>
    W* load(Kind type) {
        return bridge_ ? bridge_->loadPlugin<W>(getPluginName(type)) : nullptr;
    }
    template <typename Kind>
    void unload(Kind type) {
        if (bridge_) {
            bridge_->unloadPlugin(getPluginName(type));
        }
    }

    stage::PluginManager* bridge_ = nullptr;
};

} // namespace velbrook::plugin
