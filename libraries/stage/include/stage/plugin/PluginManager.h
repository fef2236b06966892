#pragma once

#include "stage/plugin/PluginProtocol.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace stage {

// Loads and unloads the Java side's plugins by name. One plugin object per
// name; it lives until it is unloaded or the manager ends. Main thread only
// (results from the Java side may arrive on any thread meanwhile).
class PluginManager {
public:
    static PluginManager* getInstance();
    // Unloads every plugin and destroys the manager; the next getInstance()
    // makes a new one.
    static void end();

    // The plugin of that name built as a T (PluginProtocol, AdsPlugin,
    // AnalyticsPlugin or a wrapper derived from them); the same object again
    // while it stays loaded. Null, with a log line, for a null or unknown
    // name, or when it is already loaded as a type that is not a T.
    template <typename T = PluginProtocol>
    T* loadPlugin(const char* name) {
        static_assert(std::is_base_of_v<PluginProtocol, T>);
        PluginProtocol* plugin = load(name, [] { return std::unique_ptr<PluginProtocol>(new T); });
        T* typed = dynamic_cast<T*>(plugin);
        if (plugin && !typed) {
            reportWrongType(name);
        }
        return typed;
    }
    // Destroys the plugin object; a null or unloaded name does nothing.
    void unloadPlugin(const char* name);

private:
    PluginManager() = default;
    ~PluginManager();

    PluginProtocol* load(const char* name, std::unique_ptr<PluginProtocol> (*make)());
    static void reportWrongType(const char* name);

    friend void deliverPluginResult(const std::string&, int, const std::string&);
    std::map<std::string, std::unique_ptr<PluginProtocol>> plugins_;
};

} // namespace stage
