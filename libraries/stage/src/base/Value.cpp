/*
 * Converts a Value to the type a caller asks for, whichever alternative it holds. The scalar
 * accessors visit the variant with one handler per scalar type and a generic one that yields zero,
 * false or an empty string for the rest. Text goes through lenient helpers that read a leading
 * number and ignore what follows. Container accessors do not convert: they return the stored
 * container or a shared empty one.
 */
#include "stage/base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace stage {
namespace {

// Merges several lambdas into one overload set for std::visit. An exact parameter type wins over
// the generic const auto& handler, so that one only catches alternatives not listed.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The text from its first non-blank character, without a leading '+'.
std::string_view numberStart(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front()))) {
        view.remove_prefix(1);
    }
    // The '+' is dropped because from_chars rejects it. "+5" becomes "5", but "+-5" keeps its sign
    // so that it fails to parse instead of reading as -5.
    if (view.size() > 1 && view.front() == '+' && view[1] != '-') {
        view.remove_prefix(1);
    }
    return view;
}

int clampToInt(double value) {
    // Clamping does not help with NaN, and converting it to int is undefined, so it is handled
    // first.
    if (std::isnan(value)) {
        return 0;
    }
    // Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2. Clamping before the cast keeps
    // it in range, so 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(value), double{INT_MIN}, double{INT_MAX}));
}

int textToInt(const std::string& text) {
    const std::string_view view = numberStart(text);
    long long value = 0;
    // Parsing stops at the first character that does not fit: "12px" gives 12 and "1e3" gives 1.
    // Text with no leading number leaves value at 0.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range means digits were found, so the view is not empty and front is valid. The
        // sign picks the limit.
        return view.front() == '-' ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double textToDouble(const std::string& text) {
    const std::string_view view = numberStart(text);
    double value = 0;
    // The error is not checked because value stays 0 when there is no number or it is out of
    // range.
    std::from_chars(view.data(), view.data() + view.size(), value);
    return value;
}

template <typename Number>
std::string shortestText(Number value) {
    char text[64];
    // Gives the fewest digits that read back to the same number. Keeping a float as a float
    // matters: 0.1f prints as "0.1", not with the extra digits it shows once widened.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

bool textToBool(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only empty text, "0" and "false" in any letter case are false. The number is not evaluated,
    // so "0.0" and " 0" are true.
    return !(lower.empty() || lower == "0" || lower == "false");
}

} // namespace

int Value::asInt() const {
    return std::visit(Overloaded{[](int value) { return value; },
                                 [](float value) { return clampToInt(value); },
                                 [](double value) { return clampToInt(value); },
                                 [](bool value) { return value ? 1 : 0; },
                                 [](const std::string& value) { return textToInt(value); },
                                 [](const auto&) {
                                     return 0;
                                 }},
                      data_);
}

double Value::asDouble() const {
    return std::visit(Overloaded{[](int value) { return static_cast<double>(value); },
                                 [](float value) { return static_cast<double>(value); },
                                 [](double value) { return value; },
                                 [](bool value) { return value ? 1.0 : 0.0; },
                                 [](const std::string& value) { return textToDouble(value); },
                                 [](const auto&) {
                                     return 0.0;
                                 }},
                      data_);
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    return std::visit(
        Overloaded{[](int value) { return value != 0; }, [](float value) { return value != 0; },
                   [](double value) { return value != 0; }, [](bool value) { return value; },
                   [](const std::string& value) { return textToBool(value); },
                   [](const auto&) {
                       return false;
                   }},
        data_);
}

std::string Value::asString() const {
    return std::visit(Overloaded{[](int value) { return std::to_string(value); },
                                 [](float value) { return shortestText(value); },
                                 [](double value) { return shortestText(value); },
                                 [](bool value) { return std::string(value ? "true" : "false"); },
                                 [](const std::string& value) { return value; },
                                 [](const auto&) {
                                     return std::string();
                                 }},
                      data_);
}

const ValueVector& Value::asValueVector() const {
    // A static object, so the returned reference stays valid when this Value holds another type.
    static const ValueVector empty;
    const auto* vector = std::get_if<ValueVector>(&data_);
    return vector ? *vector : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const auto* map = std::get_if<ValueMap>(&data_);
    return map ? *map : empty;
}

} // namespace stage
