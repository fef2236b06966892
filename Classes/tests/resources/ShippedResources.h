#pragma once

// The shipped resources as the game finds them: the resource root of the
// build's copy of resources/, the search paths and resolution folders that
// start-up sets for an art package, the manifests that list every name, and
// the frames of each sprite sheet read from its property list.

#include "stage/math/Geometry.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace resourcetest {

// An art package: its resolution folder and the content scale it is drawn for.
struct Package {
    std::string folder;
    float contentScale;
};
const std::vector<Package>& packages();
std::string printName(const Package& package);
void PrintTo(const Package& package, std::ostream* out);

// The build's copy of resources/, ending in "/".
std::string resourceRoot();
// Points the file layer at the resources with the game's search paths and
// resolution order for the package.
void useGameSearchPaths(const Package& package);

// One line of a manifest: "<kind> <name> <where>".
struct ManifestEntry {
    std::string kind;
    std::string name;
    std::string where;
    std::string notes;  // what follows, such as "scale9:30,30,30,30"
    std::string source; // manifest file and line, for messages
};
// Every entry of every manifest under manifest/, in file order.
std::vector<ManifestEntry> readManifests();

// The frames of one sheet, by name, in texture pixels from the top left.
struct SheetFrames {
    std::string plist;
    std::map<std::string, stage::Rect> frames;
};
// The sheet's property list read through the file layer; empty when missing.
SheetFrames readSheet(const std::string& plistName);
// Every sheet the manifests list, read through the file layer.
std::vector<SheetFrames> readManifestSheets();

// The name with its language suffix swapped ("btn-play-vi.png" and
// "btn-play-en.png"), or empty when it has none.
std::string otherLanguageName(const std::string& name);

// Every file under the folder whose name ends in one of the extensions.
std::vector<std::string> filesUnder(const std::string& folder,
                                    const std::vector<std::string>& extensions);

// Joins the problems into one message, one per line.
std::string listed(const std::vector<std::string>& problems);

} // namespace resourcetest
