#pragma once

#include <map>
#include <string>
#include <variant>

namespace stage {

// One typed parameter of a plugin call: text, integer, boolean or a map of
// text to text. It holds its own copy of the value.
class PluginParam {
public:
    using TextMap = std::map<std::string, std::string>;
    enum class Kind { Text, Integer, Bool, TextMap };

    PluginParam(const char* text) : value_(std::string(text ? text : "")) {}
    PluginParam(std::string text) : value_(std::move(text)) {}
    PluginParam(int value) : value_(value) {}
    PluginParam(bool value) : value_(value) {}
    PluginParam(TextMap map) : value_(std::move(map)) {}
    // Any other pointer would silently become a boolean.
    template <typename T>
    PluginParam(const T*) = delete;

    Kind getKind() const { return static_cast<Kind>(value_.index()); }
    // The value, or an empty one of that type when the kind differs.
    const std::string& getText() const;
    int getInteger() const;
    bool getBool() const;
    const TextMap& getTextMap() const;

    bool operator==(const PluginParam&) const = default;

private:
    std::variant<std::string, int, bool, TextMap> value_;
};

const char* toString(PluginParam::Kind kind);

} // namespace stage
