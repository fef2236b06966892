/*
 * Turns a plugin's calls into calls on its Java handle. The invoke functions pass parameter
 * pointers to runListed(), which copies them into values for run(), and the typed variants then
 * unwrap the result. Without a handle, or with a null parameter, Java is not called and the caller
 * gets a neutral result.
 */
#include "stage/plugin/PluginProtocol.h"

#include "plugin/PluginRegistry.h"
#include "stage/base/Log.h"

namespace stage {

PluginValue PluginProtocol::run(const std::string& method, PluginResultKind result,
                                std::vector<PluginParam> params) {
    if (!java_) {
        return {};
    }
    return java_->call(method, result, params);
}

PluginValue PluginProtocol::runListed(const std::string& method, PluginResultKind result,
                                      const std::vector<PluginParam*>& params) {
    std::vector<PluginParam> values;
    values.reserve(params.size());
    for (const PluginParam* param : params) {
        // One null stops the whole call, since leaving it out would shift the parameters behind
        // it.
        if (!param) {
            logAt(LogLevel::Error, "plugin %s: null parameter for %s; not called", name_.c_str(),
                  method.c_str());
            return {};
        }
        values.push_back(*param);
    }
    return run(method, result, std::move(values));
}

// Another kind, or no value at all, reads as 0, so callers of invokeInt() cannot tell a failed
// call from a real 0.
int PluginProtocol::asInt(const PluginValue& value) {
    const int* integer = std::get_if<int>(&value);
    return integer ? *integer : 0;
}

bool PluginProtocol::asBool(const PluginValue& value) {
    const bool* boolean = std::get_if<bool>(&value);
    return boolean && *boolean;
}

void PluginProtocol::invoke(const std::string& method, const std::vector<PluginParam*>& params) {
    runListed(method, PluginResultKind::None, params);
}

int PluginProtocol::invokeInt(const std::string& method, const std::vector<PluginParam*>& params) {
    return asInt(runListed(method, PluginResultKind::Integer, params));
}

bool PluginProtocol::invokeBool(const std::string& method,
                                const std::vector<PluginParam*>& params) {
    return asBool(runListed(method, PluginResultKind::Bool, params));
}

bool PluginProtocol::invokeDirect(const std::string& method, const std::string& signature,
                                  const PluginParam::TextMap& table) {
    // False means either that there is no handle or that the Java side did not accept the method
    // and signature.
    return java_ && java_->callDirect(method, signature, table);
}

void AdsPlugin::setAdsResultListener(AdsResultListener listener) {
    // The same mutex is held while a listener runs, so a change from another thread waits for it
    // to finish, and the old listener is not called after this returns.
    std::lock_guard lock(pluginRegistryMutex());
    listener_ = std::move(listener);
}

} // namespace stage
