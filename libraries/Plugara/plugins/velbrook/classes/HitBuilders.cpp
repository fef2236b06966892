/*
 * Supplies the text and key handling behind HitBuilders' build(): products become prefixed
 * entries, writeInto merges them into the hit, and checkKeys looks over the finished map.
 */
#include "HitBuilders.h"

#include "stage/base/Log.h"

#include <charconv>

namespace velbrook::plugin::analytics {

const char* const ProductAction::ActionAdd = "add";
const char* const ProductAction::ActionCheckout = "checkout";
const char* const ProductAction::ActionClick = "click";
const char* const ProductAction::ActionDetail = "detail";
const char* const ProductAction::ActionPurchase = "purchase";

namespace detail {

std::string floatText(float value) {
    // The largest float in fixed form takes 39 digits and a sign.
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Not reached for size: even 1e-45 takes only 47 characters. Infinity and NaN are no error and
    // come out as "inf" and "nan".
    if (error != std::errc()) {
        return "0";
    }
    return std::string(text, end);
}

void writeInto(TrackingDict& result, const TrackingDict& entries) {
    for (const auto& [key, value] : entries) {
        // Assignment lets later entries win; insert would keep the old value.
        result[key] = value;
    }
}

void checkKeys(const TrackingDict& result) {
    for (const auto& elt : result) {
        // An empty key reads as '\0' here and is logged too. The hit is still returned.
        if (elt.first[0] != '&') {
            stage::logAt(stage::LogLevel::Error,
                         "analytics: assertion failed: elt.first[0] == '&' (key \"%s\")",
                         elt.first.c_str());
        }
    }
}

} // namespace detail

TrackingDict Product::build(const std::string& prefix) const {
    TrackingDict result;
    for (const auto& [field, value] : fields_) {
        result[prefix + field] = value;
    }
    return result;
}

TrackingDict Product::build(unsigned index) const {
    return build("&pr" + std::to_string(index));
}

// The "pi" keeps list 1, product 11 apart from list 11, product 1.
TrackingDict Product::build(unsigned listIndex, unsigned index) const {
    return build("&il" + std::to_string(listIndex) + "pi" + std::to_string(index));
}

} // namespace velbrook::plugin::analytics
