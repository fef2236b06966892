/*
 * Owns the loaded plugins by name and links each to its handle on the Java side. A single manager
 * is created on demand and removed by end(). One recursive mutex guards the manager pointer, the
 * loading and unloading of plugins, and the delivery of results, which can come from another
 * thread.
 */
#include "stage/plugin/PluginManager.h"

#include "plugin/PluginRegistry.h"
#include "stage/base/Log.h"

namespace stage {
namespace {

// Returns a reference to the pointer so that getInstance() and end() can assign it. Callers must
// hold pluginRegistryMutex().
PluginManager*& instance() {
    static PluginManager* manager = nullptr;
    return manager;
}

} // namespace

// Recursive because a listener runs with it held and may load plugins or set a listener on the
// same thread, which locks it again.
std::recursive_mutex& pluginRegistryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

PluginManager* PluginManager::getInstance() {
    std::lock_guard lock(pluginRegistryMutex());
    if (!instance()) {
        instance() = new PluginManager;
    }
    return instance();
}

// Destroys all plugins, so pointers obtained from getInstance() or load() are invalid afterwards.
// The next getInstance() starts with an empty manager.
void PluginManager::end() {
    std::lock_guard lock(pluginRegistryMutex());
    delete instance();
    instance() = nullptr;
}

PluginManager::~PluginManager() {
    for (const auto& [name, plugin] : plugins_) {
        getJavaSide()->closePlugin(name);
    }
}

// The returned pointer stays owned by plugins_ and is valid until the plugin is unloaded or the
// manager ends. Loading a name again returns the same object without calling make().
PluginProtocol* PluginManager::load(const char* name, std::unique_ptr<PluginProtocol> (*make)()) {
    if (!name) {
        logAt(LogLevel::Error, "plugin: cannot load a plugin without a name");
        return nullptr;
    }
    std::lock_guard lock(pluginRegistryMutex());
    if (auto found = plugins_.find(name); found != plugins_.end()) {
        return found->second.get();
    }
    // Opened before make() runs, so an unknown name creates no plugin and leaves no entry behind.
    std::shared_ptr<JavaPlugin> java = getJavaSide()->openPlugin(name);
    if (!java) {
        logAt(LogLevel::Error, "plugin: the Java side has no plugin \"%s\"", name);
        return nullptr;
    }
    std::unique_ptr<PluginProtocol> plugin = make();
    // Filled in after construction, so a plugin's constructor cannot use its name or its Java
    // handle yet.
    plugin->name_ = name;
    plugin->java_ = std::move(java);
    return plugins_.emplace(name, std::move(plugin)).first->second.get();
}

void PluginManager::reportWrongType(const char* name) {
    logAt(LogLevel::Error, "plugin: \"%s\" is already loaded as another kind of plugin", name);
}

void PluginManager::unloadPlugin(const char* name) {
    if (!name) {
        return;
    }
    // Takes the plugin out of the map under the lock but destroys it only on return, after the
    // lock is released and the Java side has closed it.
    std::unique_ptr<PluginProtocol> plugin;
    {
        std::lock_guard lock(pluginRegistryMutex());
        auto found = plugins_.find(name);
        if (found == plugins_.end()) {
            return;
        }
        plugin = std::move(found->second);
        plugins_.erase(found);
    }
    getJavaSide()->closePlugin(name);
}

void deliverPluginResult(const std::string& pluginName, int code, const std::string& message) {
    // Held while the listener runs, so an unload waits for it to finish.
    std::lock_guard lock(pluginRegistryMutex());
    PluginManager* manager = instance();
    if (!manager) {
        return;
    }
    auto found = manager->plugins_.find(pluginName);
    // A missing plugin, one that is not an AdsPlugin and one without a listener all end the same
    // way: the result is dropped with a debug message.
    auto* ads =
        found == manager->plugins_.end() ? nullptr : dynamic_cast<AdsPlugin*>(found->second.get());
    if (!ads || !ads->listener_) {
        logAt(LogLevel::Debug, "plugin: result %d for \"%s\" has no listener", code,
              pluginName.c_str());
        return;
    }
    ads->listener_(code, message);
}

} // namespace stage
