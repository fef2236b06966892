#pragma once

#include "stage/plugin/JavaSide.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stage {

// One call that reached the stand-in.
struct PluginCall {
    // A plugin's name, "Platform", or the class of a static query.
    std::string plugin;
    std::string method;
    std::vector<PluginParam> params = {};
    // The method exists and the parameters have the kinds it declares.
    bool understood = true;
};

// What the stand-in answers.
struct DesktopConfiguration {
    std::string activityClass = "com/zimtel/fenmarsh/AppActivity";
    // The static text methods of the activity class.
    std::map<std::string, std::string> activityTexts = {
        {"getBundleId", "com.zimtel.fenmarsh"},
        {"getBuildCode", "1"},
        {"getUDID", "desktop"},
        {"getDeviceName", "Desktop"},
    };
    float dipScale = 1.0f;
    std::string versionCode = "1";
    std::string versionName = "1.0";
    std::set<std::string> installedApps;
    // What AdMob's screen queries answer.
    int screenWidthPixels = 960;
    int screenHeightPixels = 640;
};

// The Java side on the desktop and in tests: in-process plugins "AdsAdmob",
// "AdsUnity" and "AnalyticsGoogle" that know their Java methods' parameter
// kinds, the platform services and the activity's static queries. It records
// every call, answers from its configuration and from answers that tests set,
// and reaches nothing outside the process. Thread-safe; always held by a
// shared_ptr (its plugins keep it alive).
class DesktopJavaSide : public JavaSide, public std::enable_shared_from_this<DesktopJavaSide> {
public:
    using Answer = std::function<PluginValue(const std::vector<PluginParam>& params)>;

    // Makes one, installs it as the Java side, and returns it.
    static std::shared_ptr<DesktopJavaSide> install(DesktopConfiguration configuration = {});
    explicit DesktopJavaSide(DesktopConfiguration configuration = {});

    std::shared_ptr<JavaPlugin> openPlugin(const std::string& name) override;
    void closePlugin(const std::string& name) override;
    std::optional<std::string> callStaticText(const std::string& className,
                                              const std::string& method) override;
    float getDipScale() override;
    std::string getVersionCode() override;
    std::string getVersionName() override;
    void finishActivity() override;
    bool isAppInstalled(const std::string& packageName) override;
    void openApplication(const std::string& packageName) override;

    // Every call so far, in order; or those to one plugin.
    std::vector<PluginCall> calls() const;
    std::vector<PluginCall> callsTo(const std::string& plugin) const;
    void clearCalls();
    bool isOpen(const std::string& plugin) const;

    // What a plugin method answers from now on (unset: 0 or false; AdMob's
    // sizes follow the screen and the density).
    void setAnswer(const std::string& plugin, const std::string& method, PluginValue answer);
    void setAnswer(const std::string& plugin, const std::string& method, Answer answer);

    // Reports an ads result as the Java side does: from a thread of its own.
    // Returns once the plugin's listener has run (or found none).
    void sendAdsResult(const std::string& plugin, int code, const std::string& message);

private:
    class Plugin;
    friend class Plugin;

    PluginValue answer(const std::string& plugin, const std::string& method, PluginResultKind kind,
                       const std::vector<PluginParam>& params);
    void record(PluginCall call);

    const DesktopConfiguration configuration_;
    mutable std::mutex mutex_;
    std::vector<PluginCall> calls_;
    std::set<std::string> open_;
    std::map<std::pair<std::string, std::string>, Answer> answers_;
};

} // namespace stage
