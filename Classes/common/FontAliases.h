#pragma once

// The font files the scene files and the code name are not shipped; each is
// mapped to a shipped free font by "aliases.json" beside the fonts
// (Resources-gen/fonts, on the search paths). `resolve` turns a requested
// name into the file to open: its alias, or the name itself when the map has
// none (a shipped file, or the label layer's default font when missing).
// Main thread only.

#include <string>

namespace kartoval {

class FontAliases {
public:
    static constexpr const char* MapFile = "aliases.json";

    static std::string resolve(const std::string& requested);
};

} // namespace kartoval
