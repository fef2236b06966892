#pragma once

// The shipped resources as the tests see them: the source tree's resources/
// folder, and the manifests that list what it must hold. A manifest line is
// "<kind> <name> <where>"; blank lines and lines starting with '#' are notes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace resources_audio {

struct ManifestEntry {
    std::string kind;
    std::string name;
    std::string where; // the folder under resources/ the name resolves in
};

inline std::filesystem::path resourcesDir() {
    return GAME_RESOURCES_SOURCE_DIR;
}

inline std::filesystem::path fontsBuildDir() {
    return GAME_FONTS_DIR;
}

// Every entry of resources/manifest/<file>; empty when the file is missing.
inline std::vector<ManifestEntry> readManifest(const std::string& file) {
    std::vector<ManifestEntry> entries;
    std::ifstream in(resourcesDir() / "manifest" / file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        ManifestEntry entry;
        fields >> entry.kind >> entry.name >> entry.where;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace resources_audio
