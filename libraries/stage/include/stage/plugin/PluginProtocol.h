#pragma once

#include "stage/plugin/JavaSide.h"
#include "stage/plugin/PluginParam.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

// A loaded plugin: calls methods of its Java object by name. Made only by
// PluginManager::loadPlugin<T>, which builds it as the T asked for (a typed
// wrapper may derive from this or from AdsPlugin and add operations, but no
// data). Main thread only.
class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;
    PluginProtocol(const PluginProtocol&) = delete;
    PluginProtocol& operator=(const PluginProtocol&) = delete;

    const std::string& getPluginName() const { return name_; }

    // The parameters in the order the Java method declares them. A null
    // entry is refused with a log line, and nothing is called.
    void invoke(const std::string& method, const std::vector<PluginParam*>& params);
    int invokeInt(const std::string& method, const std::vector<PluginParam*>& params);
    bool invokeBool(const std::string& method, const std::vector<PluginParam*>& params);

    // The same with the values themselves: call("showBanner", zone).
    template <typename... Args>
    void call(const std::string& method, const Args&... args) {
        run(method, PluginResultKind::None, {PluginParam(args)...});
    }
    template <typename... Args>
    int callInt(const std::string& method, const Args&... args) {
        return asInt(run(method, PluginResultKind::Integer, {PluginParam(args)...}));
    }
    template <typename... Args>
    bool callBool(const std::string& method, const Args&... args) {
        return asBool(run(method, PluginResultKind::Bool, {PluginParam(args)...}));
    }

    // A Java method of this plugin that takes one map and is found by name
    // and signature; false when there is none.
    bool invokeDirect(const std::string& method, const std::string& signature,
                      const PluginParam::TextMap& table);

protected:
    PluginProtocol() = default;

private:
    friend class PluginManager;

    PluginValue run(const std::string& method, PluginResultKind result,
                    std::vector<PluginParam> params);
    PluginValue runListed(const std::string& method, PluginResultKind result,
                          const std::vector<PluginParam*>& params);
    static int asInt(const PluginValue& value);
    static bool asBool(const PluginValue& value);

    std::string name_;
    std::shared_ptr<JavaPlugin> java_;
};

// Receives an ad network's result reports: a code and a message. It runs on
// whatever thread the Java side reports from.
using AdsResultListener = std::function<void(int code, const std::string& message)>;

class AdsPlugin : public PluginProtocol {
public:
    // Safe while reports arrive; once it returns, the old listener is done.
    void setAdsResultListener(AdsResultListener listener);

private:
    friend void deliverPluginResult(const std::string&, int, const std::string&);
    AdsResultListener listener_;
};

class AnalyticsPlugin : public PluginProtocol {};

} // namespace stage
