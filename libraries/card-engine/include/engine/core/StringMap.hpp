#pragma once

// The flat text form of a saved state: an ordered map of keys to values, and
// the overloads that write and read one value. Numbers are decimal, floats
// fixed-point with six decimals ("3.500000"), flags "1" and "0", enumerations
// their underlying integer, collections the decimal value of their mask.

#include "engine/core/Convert.hpp"

#include <map>
#include <string>
#include <type_traits>

namespace engine {

using StringMap = std::map<std::string, std::string>;

template <class T>
requires std::is_arithmetic_v<T>
void save(StringMap& map, std::string const& key, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        map[key] = value ? "1" : "0";
    } else {
        map[key] = std::to_string(value);
    }
}

template <class T>
requires std::is_enum_v<T>
void save(StringMap& map, std::string const& key, T value) {
    save(map, key, static_cast<std::underlying_type_t<T>>(value));
}

void save(StringMap& map, std::string const& key, core::detail::CardCollectionBase const& value);
void save(StringMap& map, std::string const& key, core::detail::CardBase const& value);
void save(StringMap& map, std::string const& key, std::string value);

// False when the key is absent or its text is not a value of the type; the
// value is then left untouched.
template <class T>
bool load(StringMap const& map, std::string const& key, T& value) {
    auto const entry = map.find(key);
    return entry != map.end() && convert(entry->second, value);
}

} // namespace engine
