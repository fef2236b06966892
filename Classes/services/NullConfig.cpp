/*
 * Keeps each default as text in one map, whatever its type, and converts it when it is read. The
 * setters overwrite, so the last write to a key wins, even one of another type. The getters all go
 * through find, which logs a missing key; they then answer false, 0 or an empty text.
 */
#include "services/NullConfig.h"

#include "stage/base/Log.h"

#include <stdexcept>

namespace kartoval {

void NullConfig::setDefaultBool(const std::string& key, bool value) {
    // This must be the exact word that getBool compares with; std::to_string(true) would give "1",
    // which getBool reads as false.
    values_[key] = value ? "true" : "false";
}

void NullConfig::setDefaultLong(const std::string& key, std::int64_t value) {
    values_[key] = std::to_string(value);
}

void NullConfig::setDefaultDouble(const std::string& key, double value) {
    // std::to_string writes six decimals: 0.1 is kept as "0.100000", and 0.0000001 as "0.000000",
    // which reads back as 0.
    values_[key] = std::to_string(value);
}

void NullConfig::setDefaultString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

std::optional<std::string> NullConfig::find(const std::string& key, const char* getter) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        stage::logAt(stage::LogLevel::Warning, "Config: %s of \"%s\", which has no value", getter,
                     key.c_str());
        return std::nullopt;
    }
    return found->second;
}

bool NullConfig::getBool(const std::string& key) const {
    return find(key, "getBool").value_or("") == "true";
}

std::string NullConfig::getString(const std::string& key) const {
    return find(key, "getString").value_or("");
}

namespace {

// The standard conversion of the text, or 0 (logged) when it is not a number
// of the type.
template <typename Number, typename Convert>
Number convertOrZero(const std::optional<std::string>& text, const std::string& key,
                     const char* getter, Convert convert) {
    // find has already logged the missing key, so no second line is written here.
    if (!text) {
        return 0;
    }
    try {
        return convert(*text);
    } catch (const std::logic_error&) {
        // std::invalid_argument and std::out_of_range both derive from it.
        stage::logAt(stage::LogLevel::Warning, "Config: %s of \"%s\": \"%s\" is not a number",
                     getter, key.c_str(), text->c_str());
        return 0;
    }
}

} // namespace

std::int64_t NullConfig::getLong(const std::string& key) const {
    // std::stoll reads the leading number and ignores the rest: "12.5" gives 12, while "abc"
    // throws and ends as 0.
    return convertOrZero<std::int64_t>(find(key, "getLong"), key, "getLong",
                                       [](const std::string& text) { return std::stoll(text); });
}

double NullConfig::getDouble(const std::string& key) const {
    return convertOrZero<double>(find(key, "getDouble"), key, "getDouble",
                                 [](const std::string& text) { return std::stod(text); });
}

} // namespace kartoval
