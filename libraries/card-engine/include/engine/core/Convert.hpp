#pragma once

// Turns one stored text into a value. Each conversion extracts exactly one
// value with a string stream's default formatting (decimal, leading blanks
// skipped, no sign before an unsigned value) and answers whether the text
// held that and nothing else; on a refusal the value is left untouched, so a
// caller can reject a corrupt save instead of playing on with a made-up card.

#include "engine/core/CardCollection.hpp"

#include <sstream>
#include <string>
#include <type_traits>

namespace engine {
namespace detail {

// A stream reads "-1" into an unsigned value as its largest one: an unsigned
// value, a flag or a mask is written without a sign and read back the same.
inline bool hasSign(std::string const& text) {
    auto const first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string::npos && (text[first] == '-' || text[first] == '+');
}

template <class T>
bool extractExactly(std::string const& text, T& value) {
    if constexpr (std::is_unsigned_v<T>) {
        if (hasSign(text)) {
            return false;
        }
    }
    std::istringstream stream(text);
    T extracted{};
    if (not(stream >> extracted)) {
        return false;
    }
    stream >> std::ws;
    if (not stream.eof()) {
        return false;
    }
    value = extracted;
    return true;
}

} // namespace detail

template <class T>
    requires std::is_arithmetic_v<T>
bool convert(std::string const& text, T& value) {
    return detail::extractExactly(text, value);
}

template <class T>
    requires std::is_enum_v<T>
bool convert(std::string const& text, T& value) {
    std::underlying_type_t<T> underlying{};
    if (not detail::extractExactly(text, underlying)) {
        return false;
    }
    value = static_cast<T>(underlying);
    return true;
}

// A collection's decimal mask; bits above the 52 cards are refused.
bool convert(std::string const& text, core::detail::CardCollectionBase& value);

// A single card's one-bit mask, 2 to the power of its index; any other
// number (0, several bits, a bit above the deck) is no card and is refused.
bool convert(std::string const& text, core::detail::CardBase& value);

} // namespace engine
