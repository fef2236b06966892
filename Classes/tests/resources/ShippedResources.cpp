/*
 * Turns the manifests and sprite sheet property lists on disk into plain lists and maps that tests
 * can compare. The manifests are found directly under the resource root, and their "sheet" entries
 * name the property lists to read next. Those names resolve through the shared file layer, so
 * useGameSearchPaths must run first, and a later call changes what the same name finds. Files that
 * cannot be found give empty results rather than errors, so a caller has to check for emptiness
 * itself.
 */
#include "ShippedResources.h"

#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace resourcetest {

const std::vector<Package>& packages() {
    // The order matters: the test that compares the two sets takes the first as 2x and the second
    // as 1x.
    static const std::vector<Package> all{{"iphonehd", 2.0f}, {"iphone", 1.0f}};
    return all;
}

std::string printName(const Package& package) {
    return package.folder;
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Package.
void PrintTo(const Package& package, std::ostream* out) {
    *out << package.folder;
}

std::string resourceRoot() {
    return std::string(THIRTEEN_GAME_RESOURCES) + "/";
}

void useGameSearchPaths(const Package& package) {
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setResourceRoot(resourceRoot());
    // The resource root itself, then the fixed search paths of start-up and
    // the package's own folder, in start-up's order.
    files.setSearchPaths({"", "Resources-gen", "Resources-gen/scenes", "Resources-gen/fonts",
                          "Resources-gen/auto", "Resources-gen/spine", "Resources-main",
                          "Resources-main/sound", "Resources-main/particles",
                          "Resources-main/" + package.folder});
    files.setResolutionOrder({package.folder, "resources-" + package.folder});
}

std::vector<ManifestEntry> readManifests() {
    std::vector<ManifestEntry> entries;
    for (const std::string& path : filesUnder(resourceRoot() + "manifest", {".txt"})) {
        std::ifstream in(path);
        std::string line;
        // Blank and comment lines are counted too, so the number in source matches the line an
        // editor shows.
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream fields(line);
            ManifestEntry entry;
            // Skipping the space after the third field lets the notes begin with their first
            // character; a reader matching "scale9:" from the start would fail on a leading space.
            // When nothing follows, the notes stay empty.
            fields >> entry.kind >> entry.name >> entry.where >> std::ws;
            std::getline(fields, entry.notes);
            entry.source = fs::path(path).filename().string() + ":" + std::to_string(number);
            // A line holding just a kind is dropped, while one without a place is kept with that
            // field empty.
            if (!entry.name.empty()) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

SheetFrames readSheet(const std::string& plistName) {
    SheetFrames sheet{plistName, {}};
    const std::string path = stage::FileUtils::getInstance().fullPathForFilename(plistName);
    if (path.empty()) {
        return sheet;
    }
    const stage::Value list = stage::readPropertyList(path);
    // A list of the wrong shape gives the same result as a missing one: the sheet's name with no
    // frames.
    if (list.getType() != stage::Value::Type::Map) {
        return sheet;
    }
    const stage::ValueMap& top = list.asValueMap();
    const auto frames = top.find("frames");
    if (frames == top.end() || frames->second.getType() != stage::Value::Type::Map) {
        return sheet;
    }
    for (const auto& [name, value] : frames->second.asValueMap()) {
        const stage::ValueMap& f = value.asValueMap();
        // A missing key becomes -1 instead of 0, so it cannot pass for a valid position at the
        // edge.
        auto number = [&f](const char* key) {
            const auto found = f.find(key);
            return found == f.end() ? -1.0f : found->second.asFloat();
        };
        sheet.frames[name] =
            stage::Rect(number("x"), number("y"), number("width"), number("height"));
    }
    return sheet;
}

std::vector<SheetFrames> readManifestSheets() {
    std::vector<SheetFrames> sheets;
    for (const ManifestEntry& entry : readManifests()) {
        if (entry.kind == "sheet") {
            sheets.push_back(readSheet(entry.name));
        }
    }
    return sheets;
}

std::string otherLanguageName(const std::string& name) {
    const size_t dot = name.rfind('.');
    // Without three characters before the dot, the unsigned dot - 3 would wrap round. In
    // "btn-play-vi.png" the dot is at 11, so the suffix is read from 8.
    if (dot == std::string::npos || dot < 3) {
        return {};
    }
    const std::string suffix = name.substr(dot - 3, 3);
    if (suffix == "-vi") {
        return name.substr(0, dot - 3) + "-en" + name.substr(dot);
    }
    if (suffix == "-en") {
        return name.substr(0, dot - 3) + "-vi" + name.substr(dot);
    }
    return {};
}

std::vector<std::string> filesUnder(const std::string& folder,
                                    const std::vector<std::string>& extensions) {
    std::vector<std::string> found;
    std::error_code error;
    // With an error code the check returns false for a missing folder instead of throwing, and the
    // result is an empty list.
    if (!fs::is_directory(folder, error)) {
        return found;
    }
    for (const auto& item : fs::recursive_directory_iterator(folder, error)) {
        // The extension includes its dot and is compared with case, so ".txt" does not match
        // "A.TXT".
        const std::string extension = item.path().extension().string();
        if (item.is_regular_file() &&
            std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            found.push_back(item.path().string());
        }
    }
    // Directory iteration has no set order; sorting makes the entries and messages come out alike
    // on each run.
    std::sort(found.begin(), found.end());
    return found;
}

std::string listed(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        // The line break comes first, so the list starts below the text it is appended to, and no
        // problems give an empty string.
        text += "\n  " + problem;
    }
    return text;
}

} // namespace resourcetest
