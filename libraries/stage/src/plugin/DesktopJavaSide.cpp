/*
 * Plays the Java side on a desktop, where no Java runs. A plugin handle checks a call against a
 * table of known methods, records it whether it fits or not, and passes only fitting calls on to
 * answer(), which uses an answer set beforehand or a neutral value. Platform questions are
 * recorded in the same list and answered from the configuration. The recorded calls, open names
 * and answers share mutex_, which is released before an answer function or the finish hook runs.
 */
#include "stage/plugin/DesktopJavaSide.h"

#include "stage/base/Log.h"

#include <cmath>
#include <thread>

namespace stage {
namespace {

using Kind = PluginParam::Kind;

// The result defaults to None, so a table entry that lists only parameters describes a method
// returning nothing.
struct Method {
    std::vector<Kind> params;
    PluginResultKind result = PluginResultKind::None;
};
using MethodTable = std::map<std::string, Method>;

// The Java methods of each plugin, with the parameter kinds they declare.
const std::map<std::string, MethodTable>& javaMethods() {
    constexpr auto T = Kind::Text, I = Kind::Integer, B = Kind::Bool, M = Kind::TextMap;
    constexpr auto Int = PluginResultKind::Integer, Bool = PluginResultKind::Bool;
    static const std::map<std::string, MethodTable> tables = {
        {"AdsAdmob",
         {
             {"initialize", {{T}}},
             {"addTestDevice", {{T}}},
             {"configMediationAdColony", {{M}}},
             {"createBannerAd", {{T, I, I}}},
             {"createNativeExpressAd", {{T, I, I}}},
             {"createNativeAdvancedAd", {{T, I, T, I, I, M}}},
             {"destroyAd", {{T}}},
             {"showAd", {{T}}},
             {"hideAd", {{T}}},
             {"moveAd", {{T, I, I}}},
             {"getSizeInPixels", {{I}, Int}},
             {"getRealScreenWidthInPixels", {{}, Int}},
             {"getRealScreenHeightInPixels", {{}, Int}},
             {"showInterstitialAd", {{}}},
             {"loadInterstitialAd", {{T}}},
             {"hasInterstitialAd", {{}, Bool}},
             {"showRewardedAd", {{}}},
             {"loadRewardedAd", {{T}}},
             {"hasRewardedAd", {{}, Bool}},
         }},
        {"AdsUnity",
         {
             {"hasBanner", {{T}, Bool}},
             {"showBanner", {{T}}},
             {"hideBanner", {{}}},
             {"cacheBanner", {{T}}},
             {"hasInterstitial", {{T}, Bool}},
             {"showInterstitial", {{T}}},
             {"cacheInterstitial", {{T}}},
             {"hasRewardedVideo", {{T}, Bool}},
             {"showRewardedVideo", {{T}}},
             {"cacheRewardedVideo", {{T}}},
         }},
        {"AnalyticsGoogle",
         {
             {"configureTracker", {{T}}},
             {"createTracker", {{T}}},
             {"enableTracker", {{T}}},
             {"setLogLevel", {{I}}},
             {"dispatchHits", {{}}},
             {"dispatchPeriodically", {{I}}},
             {"stopPeriodicalDispatch", {{}}},
             {"setDryRun", {{B}}},
             {"enableAdvertisingTracking", {{B}}},
             {"setParameter", {{T, T}}},
             {"sendHit", {{M}}},
             {"_testTrackScreenView", {{M}}},
             {"_testTrackEvent", {{M}}},
             {"_testTrackTiming", {{M}}},
             {"_testTrackException", {{M}}},
             {"_testTrackSocial", {{M}}},
             {"_testCustomDimensionAndMetric", {{M}}},
             {"_testEcommerceImpression", {{M}}},
             {"_testEcommerceAction", {{M}}},
         }},
    };
    return tables;
}

// Methods reached by name and signature with one map, outside the generic calls.
const std::map<std::string, std::map<std::string, std::string>>& directMethods() {
    static const std::map<std::string, std::map<std::string, std::string>> methods = {
        {"AdsUnity", {{"configDeveloperInfo", "(Ljava/util/Hashtable;)V"}}},
    };
    return methods;
}

// The counts are compared before the loop, which makes indexing method.params valid. No kind is
// converted: asking getSizeInPixels for a boolean fails although its name and its one integer fit.
bool matches(const Method& method, PluginResultKind result,
             const std::vector<PluginParam>& params) {
    if (method.result != result || method.params.size() != params.size()) {
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].getKind() != method.params[i]) {
            return false;
        }
    }
    return true;
}

// Builds the text for the error log, such as "moveAd(text, integer, integer)". It shows the kinds
// that were passed, not those the table expects.
std::string describe(const std::string& method, const std::vector<PluginParam>& params) {
    std::string text = method + "(";
    for (size_t i = 0; i < params.size(); ++i) {
        text += (i ? ", " : "") + std::string(toString(params[i].getKind()));
    }
    return text + ")";
}

// Gives 0, false or a default PluginValue. answer() also compares its variant index with that of a
// set answer to check the type.
PluginValue emptyAnswer(PluginResultKind kind) {
    switch (kind) {
    case PluginResultKind::Integer:
        return 0;
    case PluginResultKind::Bool:
        return false;
    case PluginResultKind::None:
        break;
    }
    return {};
}

} // namespace

// The handle given out by openPlugin(). It shares ownership of the DesktopJavaSide, so that object
// outlives a replacement by setJavaSide() for as long as a plugin still holds a handle.
class DesktopJavaSide::Plugin final : public JavaPlugin {
public:
    Plugin(std::shared_ptr<DesktopJavaSide> owner, std::string name)
        : owner_(std::move(owner)), name_(std::move(name)) {}

    PluginValue call(const std::string& method, PluginResultKind result,
                     const std::vector<PluginParam>& params) override {
        // at() cannot throw here, because openPlugin() creates handles only for names in the
        // table.
        const MethodTable& table = javaMethods().at(name_);
        auto found = table.find(method);
        const bool understood = found != table.end() && matches(found->second, result, params);
        // Recorded before the outcome is acted on, so rejected calls appear in calls() too, with
        // `understood` false, and a call made by an answer function is listed after the one that
        // led to it.
        owner_->record({name_, method, params, understood});
        if (!understood) {
            logAt(LogLevel::Error, "plugin %s: no Java method %s returning %s", name_.c_str(),
                  describe(method, params).c_str(),
                  result == PluginResultKind::None      ? "nothing"
                  : result == PluginResultKind::Integer ? "an integer"
                                                        : "a boolean");
            return emptyAnswer(result);
        }
        return owner_->answer(name_, method, result, params);
    }

    // No set answer is consulted: the return value only says whether the plugin has a method of
    // that name with exactly this signature. The table is wrapped as a single map parameter for
    // the record.
    bool callDirect(const std::string& method, const std::string& signature,
                    const PluginParam::TextMap& table) override {
        auto plugin = directMethods().find(name_);
        const bool found = plugin != directMethods().end() && plugin->second.count(method) &&
                           plugin->second.at(method) == signature;
        owner_->record({name_, method, {PluginParam(table)}, found});
        return found;
    }

private:
    const std::shared_ptr<DesktopJavaSide> owner_;
    const std::string name_;
};

// Makes a new DesktopJavaSide the one getJavaSide() returns. The caller gets the same object back,
// to set answers and read the recorded calls.
std::shared_ptr<DesktopJavaSide> DesktopJavaSide::install(DesktopConfiguration configuration) {
    auto javaSide = std::make_shared<DesktopJavaSide>(std::move(configuration));
    setJavaSide(javaSide);
    return javaSide;
}

DesktopJavaSide::DesktopJavaSide(DesktopConfiguration configuration)
    : configuration_(std::move(configuration)) {
    // Refers to the member and not to the parameter, which has been moved from and ends with the
    // constructor. The lambda below keeps this reference, which stays valid because it is stored
    // in answers_ of the same object.
    const DesktopConfiguration& screen = configuration_;
    // A smart banner spans the screen's width at 50 points high.
    setAnswer("AdsAdmob", "getSizeInPixels", [&screen](const std::vector<PluginParam>& params) {
        // The index is valid because call() has already matched the parameters against the table's
        // single integer.
        const int size = params[0].getInteger();
        if (size == -1) {
            return PluginValue(screen.screenWidthPixels);
        }
        // With a dipScale of 1.5, -2 gives 50 * 1.5 = 75 pixels and 33 gives 49.5, rounded to 50.
        // Other negative sizes count as 0, while -1 was answered above with the full width in
        // pixels, without scaling.
        const int points = size == -2 ? 50 : std::max(size, 0);
        return PluginValue(static_cast<int>(std::lround(points * screen.dipScale)));
    });
    setAnswer("AdsAdmob", "getRealScreenWidthInPixels", PluginValue(screen.screenWidthPixels));
    setAnswer("AdsAdmob", "getRealScreenHeightInPixels", PluginValue(screen.screenHeightPixels));
}

std::shared_ptr<JavaPlugin> DesktopJavaSide::openPlugin(const std::string& name) {
    // Needs no lock, since the table is never changed once built. The null result is what
    // PluginManager::load() reports as an unknown plugin.
    if (!javaMethods().count(name)) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    open_.insert(name);
    // shared_from_this() requires that this object is already owned by a shared_ptr, so it must be
    // created with make_shared, as install() and getJavaSide() do.
    return std::make_shared<Plugin>(shared_from_this(), name);
}

// Only takes the name out of the set that isOpen() reads; handles already given out are not
// affected.
void DesktopJavaSide::closePlugin(const std::string& name) {
    std::lock_guard lock(mutex_);
    open_.erase(name);
}

// Knows a single class, the configured activity. An unknown class or method gives nullopt, which
// callers can tell from a method whose text is empty.
std::optional<std::string> DesktopJavaSide::callStaticText(const std::string& className,
                                                           const std::string& method) {
    const bool known =
        className == configuration_.activityClass && configuration_.activityTexts.count(method);
    record({className, method, {}, known});
    if (!known) {
        return std::nullopt;
    }
    return configuration_.activityTexts.at(method);
}

float DesktopJavaSide::getDipScale() {
    // The platform functions are recorded under the plugin name "Platform", so callsTo("Platform")
    // finds them.
    record({"Platform", "getDipScale"});
    return configuration_.dipScale;
}

std::string DesktopJavaSide::getVersionCode() {
    record({"Platform", "getVersionCode"});
    return configuration_.versionCode;
}

std::string DesktopJavaSide::getVersionName() {
    record({"Platform", "getVersionName"});
    return configuration_.versionName;
}

// Reports the end at once, on the calling thread. record() has released mutex_ by then, so the
// hook may use this object.
void DesktopJavaSide::finishActivity() {
    record({"Platform", "finishActivity"});
    deliverActivityFinished();
}

bool DesktopJavaSide::isAppInstalled(const std::string& packageName) {
    record({"Platform", "isAppInstalled", {PluginParam(packageName)}});
    return configuration_.installedApps.count(packageName) > 0;
}

// Starts nothing: the call is recorded, and a package missing from installedApps gives a warning.
void DesktopJavaSide::openApplication(const std::string& packageName) {
    record({"Platform", "openApplication", {PluginParam(packageName)}});
    if (!configuration_.installedApps.count(packageName)) {
        logAt(LogLevel::Warning, "platform: %s is not installed", packageName.c_str());
    }
}

// Returns a copy made under the lock, so the caller can go through it while other threads keep
// recording.
std::vector<PluginCall> DesktopJavaSide::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<PluginCall> DesktopJavaSide::callsTo(const std::string& plugin) const {
    std::lock_guard lock(mutex_);
    std::vector<PluginCall> selected;
    for (const auto& call : calls_) {
        if (call.plugin == plugin) {
            selected.push_back(call);
        }
    }
    return selected;
}

void DesktopJavaSide::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool DesktopJavaSide::isOpen(const std::string& plugin) const {
    std::lock_guard lock(mutex_);
    return open_.count(plugin) > 0;
}

void DesktopJavaSide::setAnswer(const std::string& plugin, const std::string& method,
                                PluginValue answer) {
    // Wraps the fixed value in a function that ignores its parameters, so answers_ holds one type
    // and answer() needs no second case.
    setAnswer(plugin, method, [answer](const std::vector<PluginParam>&) { return answer; });
}

void DesktopJavaSide::setAnswer(const std::string& plugin, const std::string& method,
                                Answer answer) {
    std::lock_guard lock(mutex_);
    // Setting an answer again for the same plugin and method replaces the earlier one.
    answers_[{plugin, method}] = std::move(answer);
}

PluginValue DesktopJavaSide::answer(const std::string& plugin, const std::string& method,
                                    PluginResultKind kind, const std::vector<PluginParam>& params) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        if (auto found = answers_.find({plugin, method}); found != answers_.end()) {
            // Copied out so that it can run without the lock. mutex_ is not recursive, and an
            // answer function that called setAnswer() or calls() would otherwise block itself.
            answer = found->second;
        }
    }
    PluginValue value = answer ? answer(params) : emptyAnswer(kind);
    // The caller expects the kind it asked for. If true was set for a method that returns an
    // integer, the mismatch is logged and 0 is returned.
    if (value.index() != emptyAnswer(kind).index()) {
        logAt(LogLevel::Error, "plugin %s: the answer set for %s is of the wrong kind",
              plugin.c_str(), method.c_str());
        return emptyAnswer(kind);
    }
    return value;
}

void DesktopJavaSide::record(PluginCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void DesktopJavaSide::sendAdsResult(const std::string& plugin, int code,
                                    const std::string& message) {
    // Delivers from a second thread, so the listener does not run on the caller's. Capturing by
    // reference is valid because join() waits for the end. The caller must not hold
    // pluginRegistryMutex(): the new thread needs it, and both would wait forever, recursive or
    // not.
    std::thread([&] { deliverPluginResult(plugin, code, message); }).join();
}

} // namespace stage
