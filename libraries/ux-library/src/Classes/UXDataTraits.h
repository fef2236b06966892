#pragma once

// The text forms of stored values: `store` turns a value into the text the
// data layer carries, `load` reads it back. Integer parses follow the
// standard string-to-number conversions (leading blanks skipped, the text
// after the digits ignored) and throw std::invalid_argument or
// std::out_of_range when the text holds no number of the type. The console
// converts its command arguments with the same `load`. Further value types
// plug in as further specialisations with the same two operations.

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>

namespace ux {

template <typename T, typename Enable = void>
struct DataTraits;

template <>
struct DataTraits<bool> {
    // Only exactly "1" is true.
    static bool load(const std::string& text) { return text == "1"; }
    static std::string store(bool value) { return value ? "1" : "0"; }
};

namespace detail {

template <typename T, T (*Parse)(const std::string&, std::size_t*, int)>
struct IntegerDataTraits {
    static T load(const std::string& text) { return Parse(text, nullptr, 10); }
    static std::string store(T value) { return std::to_string(value); }
};

// The standard string-to-float parse (leading blanks skipped, the rest after
// the number ignored), except that a value below the normal range is read as
// the value it is: the standard conversions throw on those although they
// are stored ("1e-40"). Only a text without a number, or one that overflows
// or underflows to zero, throws.
template <typename T, T (*Parse)(const char*, char**)>
T loadFloatingPoint(const std::string& text, const char* name) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const T value = Parse(begin, &end);
    const bool outOfRange = errno == ERANGE && (value == 0 || std::isinf(value));
    errno = savedErrno;
    if (end == begin) {
        throw std::invalid_argument(name);
    }
    if (outOfRange) {
        throw std::out_of_range(name);
    }
    return value;
}

// Shortest text that reads back as the same value.
template <typename T>
std::string storeFloatingPoint(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

} // namespace detail

template <>
struct DataTraits<int> : detail::IntegerDataTraits<int, std::stoi> {};
template <>
struct DataTraits<long> : detail::IntegerDataTraits<long, std::stol> {};
template <>
struct DataTraits<long long> : detail::IntegerDataTraits<long long, std::stoll> {};
template <>
struct DataTraits<unsigned long> : detail::IntegerDataTraits<unsigned long, std::stoul> {};
template <>
struct DataTraits<unsigned long long> : detail::IntegerDataTraits<unsigned long long, std::stoull> {
};

template <>
struct DataTraits<unsigned int> {
    static unsigned int load(const std::string& text) {
        const unsigned long value = std::stoul(text, nullptr, 10);
        if (value > UINT_MAX) {
            throw std::out_of_range("data_traits_unsigned_int");
        }
        return static_cast<unsigned int>(value);
    }
    static std::string store(unsigned int value) { return std::to_string(value); }
};

template <>
struct DataTraits<float> {
    static float load(const std::string& text) {
        return detail::loadFloatingPoint<float, std::strtof>(text, "stof");
    }
    static std::string store(float value) { return detail::storeFloatingPoint(value); }
};

template <>
struct DataTraits<double> {
    static double load(const std::string& text) {
        return detail::loadFloatingPoint<double, std::strtod>(text, "stod");
    }
    static std::string store(double value) { return detail::storeFloatingPoint(value); }
};

template <>
struct DataTraits<std::string> {
    static std::string load(const std::string& text) { return text; }
    static std::string store(const std::string& value) { return value; }
};

// An enumeration travels as the decimal text of its value as int.
template <typename T>
struct DataTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T load(const std::string& text) { return static_cast<T>(DataTraits<int>::load(text)); }
    static std::string store(T value) { return DataTraits<int>::store(static_cast<int>(value)); }
};

} // namespace ux
