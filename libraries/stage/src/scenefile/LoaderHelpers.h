#pragma once

#include "stage/scenefile/PropertyTypes.h"
#include "stage/scenefile/Reader.h"

#include <optional>

namespace stage::scenefile {

// The enumerator of a labelled integer with `count` labels (0 to count - 1);
// a value outside them is logged and gives none (the property is skipped).
template <typename Enum>
std::optional<Enum> labelled(const Property& property, int value, int count) {
    if (value < 0 || value >= count) {
        property.reader.report(
            LogLevel::Warning, "property \"%.*s\": %d is not one of its %d labels; skipped",
            static_cast<int>(property.name.size()), property.name.data(), value, count);
        return std::nullopt;
    }
    return static_cast<Enum>(value);
}

} // namespace stage::scenefile
