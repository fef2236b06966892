/*
 * Reads a parameter held as a variant. Asking for a kind it does not hold gives an empty or zero
 * value instead of an exception, so getKind() is needed to tell that from a real one.
 */
#include "stage/plugin/PluginParam.h"

namespace stage {

const std::string& PluginParam::getText() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : empty;
}

int PluginParam::getInteger() const {
    const auto* value = std::get_if<int>(&value_);
    return value ? *value : 0;
}

bool PluginParam::getBool() const {
    const auto* value = std::get_if<bool>(&value_);
    return value && *value;
}

const PluginParam::TextMap& PluginParam::getTextMap() const {
    static const TextMap empty;
    const auto* map = std::get_if<TextMap>(&value_);
    return map ? *map : empty;
}

const char* toString(PluginParam::Kind kind) {
    switch (kind) {
    case PluginParam::Kind::Text:
        return "text";
    case PluginParam::Kind::Integer:
        return "integer";
    case PluginParam::Kind::Bool:
        return "boolean";
    case PluginParam::Kind::TextMap:
        return "map";
    }
    // Reached only by a value outside the listed kinds.
    return "?";
}

} // namespace stage
