#pragma once

// Typed calls of a Java plugin's methods: each argument becomes one of the
// bridge's parameter objects (text, integer, boolean or text map) and the
// result type picks the bridge's call operation. Every value is copied into
// its parameter, so temporaries may be passed. Main thread only.

#include "stage/plugin/PluginProtocol.h"

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velbrook {

template <typename T, T... Is>
using integer_sequence = std::integer_sequence<T, Is...>;

namespace detail {

using Params = std::vector<stage::PluginParam*>;

// A bool goes as a boolean whether it comes by value, by reference or as a
// temporary; it never widens to an integer.
template <typename T>
requires std::same_as < std::remove_cvref_t<T>,
bool > stage::PluginParam toParam(T value) {
    return stage::PluginParam(static_cast<bool>(value));
}
// Integers and enumerations (log levels, native ad kinds) go as integers.
template <typename T>
requires((std::is_integral_v<std::remove_cvref_t<T>> ||
          std::is_enum_v<std::remove_cvref_t<T>>)&&!std::same_as<std::remove_cvref_t<T>, bool>)
    stage::PluginParam toParam(T value) {
    return stage::PluginParam(static_cast<int>(value));
}
inline stage::PluginParam toParam(const char* text) {
    return stage::PluginParam(text);
}
inline stage::PluginParam toParam(const std::string& text) {
    return stage::PluginParam(text);
}
inline stage::PluginParam toParam(const stage::PluginParam::TextMap& map) {
    return stage::PluginParam(map);
}

// The last step, one per result type: the bridge's result unchanged (0 or
// false without a plugin).
template <typename R>
R callFunction(stage::PluginProtocol* plugin, const std::string& method, const Params& params);

template <>
inline void callFunction<void>(stage::PluginProtocol* plugin, const std::string& method,
                               const Params& params) {
    if (plugin) {
        plugin->invoke(method, Params(params));
    }
}
template <>
inline int callFunction<int>(stage::PluginProtocol* plugin, const std::string& method,
                             const Params& params) {
    return plugin ? plugin->invokeInt(method, Params(params)) : 0;
}
template <>
inline bool callFunction<bool>(stage::PluginProtocol* plugin, const std::string& method,
                               const Params& params) {
    return plugin ? plugin->invokeBool(method, Params(params)) : false;
}

// Builds the parameters in argument order, then the list of their addresses.
template <typename R, typename... Args, unsigned... Is>
R callFunction(stage::PluginProtocol* plugin, const std::string& method,
               velbrook::integer_sequence<unsigned, Is...>, Args&&... args) {
    std::vector<stage::PluginParam> values;
    values.reserve(sizeof...(Args));
    (values.push_back(toParam(std::forward<Args>(args))), ...);
    const Params pointers{&values.at(Is)...};
    return callFunction<R>(plugin, method, pointers);
}

} // namespace detail

// callFunction<int>(plugin, "getSizeInPixels", -1): the Java method's
// parameters in the order it declares them.
template <typename R, typename... Args>
R callFunction(stage::PluginProtocol* plugin, const std::string& method, Args&&... args) {
    return detail::callFunction<R>(plugin, method,
                                   std::make_integer_sequence<unsigned, sizeof...(Args)>{},
                                   std::forward<Args>(args)...);
}

} // namespace velbrook
