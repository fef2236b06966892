/*
 * Looks a requested font name up in a JSON map that is cached together with the full path it was
 * read from. Each lookup of a non-empty name asks for that path again, so a change of search paths
 * reloads the map, while an edit of the file under the same path goes unnoticed. Without a usable
 * map the names come back unchanged.
 */
#include "common/FontAliases.h"

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <nlohmann/json.hpp>

namespace kartoval {

namespace {

// The map is read again whenever the search paths could have changed, so
// it is kept with the full path it came from.
const nlohmann::json& aliasMap() {
    static std::string loadedFrom;
    static nlohmann::json map = nlohmann::json::object();
    const std::string path =
        stage::FileUtils::getInstance().fullPathForFilename(FontAliases::MapFile);
    if (path == loadedFrom) {
        return map;
    }
    // Noted before the file is read, so a malformed map is parsed and logged once, not on each
    // lookup.
    loadedFrom = path;
    map = nlohmann::json::object();
    if (path.empty()) {
        stage::logAt(stage::LogLevel::Warning, "FontAliases: no %s on the search paths",
                     FontAliases::MapFile);
        return map;
    }
    // The last argument turns exceptions off: bad text yields a discarded value, which the
    // is_object test then rejects.
    nlohmann::json parsed = nlohmann::json::parse(
        stage::FileUtils::getInstance().getStringFromFile(path), nullptr, false);
    if (!parsed.is_object()) {
        stage::logAt(stage::LogLevel::Error, "FontAliases: %s is not a JSON object; no aliases",
                     path.c_str());
        return map;
    }
    map = std::move(parsed);
    return map;
}

} // namespace

std::string FontAliases::resolve(const std::string& requested) {
    if (requested.empty()) {
        return requested;
    }
    const nlohmann::json& map = aliasMap();
    const auto found = map.find(requested);
    if (found == map.end()) {
        return requested;
    }
    if (!found->is_string()) {
        stage::logAt(stage::LogLevel::Error, "FontAliases: the alias of '%s' is not a text",
                     requested.c_str());
        return requested;
    }
    // The alias is not looked up in turn: with a mapped to b and b to c, a gives b.
    return found->get<std::string>();
}

} // namespace kartoval
