#pragma once

// Property-name matching for the toolkit's scene-file loaders.

#include <initializer_list>
#include <string_view>

namespace ux::detail {

inline bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view each : names) {
        if (name == each) {
            return true;
        }
    }
    return false;
}

} // namespace ux::detail
