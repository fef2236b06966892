#pragma once

// Writes values one after another into a text: ux::toString("a", 5, "b") is
// "a5b", floating-point values in the stream's default six significant digits.
// Each list of argument types reuses one stream per thread instead of
// building a stream on every call.

#include <sstream>
#include <string>

namespace ux {

template <typename... Values>
std::string toString(const Values&... values) {
    thread_local std::ostringstream stream;
    stream.str(std::string());
    stream.clear();
    ((stream << values), ...);
    return stream.str();
}

} // namespace ux
