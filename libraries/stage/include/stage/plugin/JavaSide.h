#pragma once

#include "stage/plugin/PluginParam.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace stage {

enum class PluginResultKind { None, Integer, Bool };
using PluginValue = std::variant<std::monostate, int, bool>;

// One plugin object on the Java side of the app.
class JavaPlugin {
public:
    virtual ~JavaPlugin() = default;
    // Runs a method by name. An unknown method, or parameters that do not
    // match it, are the plugin's to report; it then answers 0 or false.
    virtual PluginValue call(const std::string& method, PluginResultKind result,
                             const std::vector<PluginParam>& params) = 0;
    // A method outside the generic calls, looked up by name and signature and
    // given one map; false when there is no such method (nothing runs).
    virtual bool callDirect(const std::string& method, const std::string& signature,
                            const PluginParam::TextMap& table) = 0;
};

// The app's Java side as the engine reaches it: plugins by name, the static
// text queries of its classes, and the platform services. On a phone this is
// JNI; on the desktop and in tests, DesktopJavaSide.
class JavaSide {
public:
    virtual ~JavaSide() = default;

    // Null when the Java side has no plugin of that name.
    virtual std::shared_ptr<JavaPlugin> openPlugin(const std::string& name) = 0;
    virtual void closePlugin(const std::string& name) = 0;
    // A static method of the class returning a string; nothing when the class
    // or the method does not exist.
    virtual std::optional<std::string> callStaticText(const std::string& className,
                                                      const std::string& method) = 0;

    virtual float getDipScale() = 0;
    virtual std::string getVersionCode() = 0;
    virtual std::string getVersionName() = 0;
    virtual void finishActivity() = 0;
    virtual bool isAppInstalled(const std::string& packageName) = 0;
    virtual void openApplication(const std::string& packageName) = 0;
};

// The Java side in use; the desktop stand-in with its default configuration
// until one is set. Any thread.
void setJavaSide(std::shared_ptr<JavaSide> javaSide);
std::shared_ptr<JavaSide> getJavaSide();

// The static query, or the empty string when the method cannot be found.
std::string callStaticTextMethod(const std::string& className, const std::string& method);

// What the Java side calls back into, from any thread:
// an ads result for the loaded plugin of that name (dropped when none is
// loaded), handed to its listener on the calling thread;
void deliverPluginResult(const std::string& pluginName, int code, const std::string& message);
// the activity has finished: runs the activity-finished hook.
void deliverActivityFinished();

// What finishing the activity does; by default it ends the director's frame
// loop (posted to the main thread). Returns the previous hook; an empty hook
// does nothing.
std::function<void()> setActivityFinishedHook(std::function<void()> hook);

} // namespace stage
