#pragma once

#include "stage/base/Value.h"

#include <string>
#include <string_view>

namespace stage {

// Reads an XML property list (dict, array, string, integer, real, true,
// false) into values: a dict becomes a map, an array a vector, integer an
// int, real a double. A missing or malformed file gives a null value and a
// log line; elements of other kinds are skipped with a log line.
Value readPropertyList(const std::string& fileName);
// The same for text already read; `source` names it in log lines.
Value parsePropertyList(std::string_view text, const std::string& source);

} // namespace stage
