// Every picture name that the game, its scene files and its manifests use
// resolves in the shipped resources, for each art package and in both
// languages where a name has a -vi/-en form.
#include "ShippedResources.h"
#include "stage/base/PropertyList.h"
#include "stage/platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace resourcetest {
namespace {

// Frames the game names one by one.
const char* const namedFrames[] = {"card-hilight.png",
                                   "number-bg-classic.png",
                                   "number-bg-royal.png",
                                   "ahhh.png",
                                   "angry.png",
                                   "chongmat.png",
                                   "cry.png",
                                   "cry-2.png",
                                   "cry-3.png",
                                   "gg.png",
                                   "hehe.png",
                                   "hehe-2.png",
                                   "hehe-3.png",
                                   "killyou.png",
                                   "killyou-2.png",
                                   "oops.png",
                                   "pokerface.png",
                                   "pudency.png",
                                   "sad.png",
                                   "sleepy.png",
                                   "stick.png",
                                   "sweat.png",
                                   "btn-sound-on.png",
                                   "btn-sound-off.png",
                                   "indicator-arrow.png",
                                   "flag-vi.png",
                                   "flag-en.png",
                                   "light.png",
                                   "promote-quilmor.png",
                                   "promote-zorin.png",
                                   "promote-brex.png",
                                   "promote-yulpet.png",
                                   "TuQuy.png",
                                   "Badoithong.png",
                                   "Bondoithong.png",
                                   "Thang.png",
                                   "Nhi.png",
                                   "Ba.png",
                                   "Thua.png",
                                   "Toitrang.png",
                                   "Thoi.png",
                                   "ToiNhat.png",
                                   "ToiNhi.png",
                                   "ToiBa.png",
                                   "ToiBon.png"};

// The names the game builds or quotes: card faces of both styles, backs, the
// highlight, the counters, avatars, emotions, localised buttons, banners,
// finishing pictures, flags and the smaller pictures; and the picture files.
std::vector<std::string> framesTheGameUses() {
    // Builds the names by the same patterns as the sheets' frames, such as
    // "classic-icon-10-3.png"; the two styles alone give 13 * 4 * 2 = 104 faces. A new rank, back,
    // avatar or button has to be added here to be checked.
    std::vector<std::string> names;
    for (const char* rank : {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"}) {
        for (int suit = 1; suit <= 4; ++suit) {
            for (const char* prefix : {"big-icon-", "classic-icon-"}) {
                names.push_back(std::string(prefix) + rank + "-" + std::to_string(suit) + ".png");
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        names.push_back("card-back-" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 6; ++i) {
        names.push_back("avatar-" + std::to_string(i) + ".png");
    }
    // Both language forms are listed outright, so a button lacking one fails by name.
    for (const char* button :
         {"btn-play", "btn-pass", "btn-playnow", "btn-shop", "btn-freechip", "btn-bigfreechip"}) {
        names.push_back(std::string(button) + "-vi.png");
        names.push_back(std::string(button) + "-en.png");
    }
    names.insert(names.end(), std::begin(namedFrames), std::end(namedFrames));
    return names;
}

// These are looked up as files through the search paths, not as frames of a sheet, so they are
// kept apart from the list above.
const std::vector<std::string> picturesTheGameUses{
    "background-0.jpg", "background-1.jpg", "background-2.jpg", "background-3.jpg", "loadding.jpg",
    "switch-mask.png",  "switch-on.png",    "switch-off.png",   "switch-button.png"};

class Inventory : public ::testing::TestWithParam<Package> {
protected:
    // Runs before each test and for each package, since the search paths decide which files and
    // sheets are found. The tests below only read what is gathered here.
    void SetUp() override {
        useGameSearchPaths(GetParam());
        manifest = readManifests();
        // An empty manifest would leave the loops over it with nothing to check, and they would
        // pass.
        ASSERT_FALSE(manifest.empty()) << "no manifest under " << resourceRoot() << "manifest";
        for (const SheetFrames& sheet : readManifestSheets()) {
            // The sheets are indexed both ways: by plist, to ask whether a given sheet holds a
            // frame, and by frame, to ask whether any sheet does. If two sheets hold the same
            // frame name, the later one stays in frameSheet, while isFrameOf still finds it in
            // both.
            sheets[sheet.plist] = sheet;
            for (const auto& [frame, rect] : sheet.frames) {
                frameSheet[frame] = sheet.plist;
            }
        }
        for (const ManifestEntry& entry : manifest) {
            // Names of all kinds share this one set, so being listed says nothing about being a
            // frame or a file; the tests check that separately.
            listedNames.insert(entry.name);
        }
    }

    // The lookup gives an empty path for a name it can't find, and it depends on the search paths
    // that SetUp chose.
    static bool isFile(const std::string& name) {
        return !stage::FileUtils::getInstance().fullPathForFilename(name).empty();
    }
    bool isFrame(const std::string& name) const { return frameSheet.count(name) != 0; }
    // Stricter than isFrame: the frame must be in the named sheet, and an unknown sheet counts as
    // a miss.
    bool isFrameOf(const std::string& sheet, const std::string& name) const {
        const auto found = sheets.find(sheet);
        return found != sheets.end() && found->second.frames.count(name) != 0;
    }
    // A name from code: a sprite frame of a loaded sheet or a picture file.
    bool resolves(const std::string& name) const { return isFrame(name) || isFile(name); }

    // What is wrong with one manifest entry, or empty.
    std::string problemOf(const ManifestEntry& entry) const {
        // Starts every message with the manifest, kind and name, so a failure points to the entry
        // to look at.
        const std::string where = entry.source + " " + entry.kind + " " + entry.name;
        // The manifest names the sheet without its extension, while the map is keyed by the
        // plist's full name: where "pack-0" is looked up as "pack-0.plist".
        if (entry.kind == "frame") {
            return isFrameOf(entry.where + ".plist", entry.name)
                       ? std::string()
                       : where + ": no such frame in " + entry.where + ".plist";
        }
        if (entry.kind == "sheet") {
            // at() throws for an unknown key, so this counts on SetUp having stored an entry for
            // each listed sheet, even one without frames.
            return sheets.at(entry.name).frames.empty() ? where + ": missing or empty"
                                                        : std::string();
        }
        if (entry.kind == "text") { // a key of both string tables
            // Reports the first language that lacks the key and stops there, so a key absent from
            // both is reported for vi only.
            for (const char* code : {"vi", "en"}) {
                const stage::Value table = stage::readPropertyList(
                    std::string("configs/") + code + ".lproj/strings.plist");
                if (!table.asValueMap().count(entry.name)) {
                    return where + ": no text in " + code;
                }
            }
            return {};
        }
        if (entry.kind == "font") { // through the alias map beside the fonts
            // With exceptions turned off, a missing or broken alias file parses to a discarded
            // value. That is no object, so the font is reported as a problem and the test goes on.
            const auto map = nlohmann::json::parse(
                stage::FileUtils::getInstance().getStringFromFile("aliases.json"), nullptr, false);
            // The order of these conditions matters: the map is const, and indexing a const object
            // with an absent key is undefined, so contains() has to come first. The string check
            // likewise guards get().
            const bool shipped = map.is_object() && map.contains(entry.name) &&
                                 map[entry.name].is_string() &&
                                 isFile(map[entry.name].get<std::string>());
            return shipped ? std::string() : where + ": no alias to a shipped font";
        }
        // Pictures, sounds and string tables are files through the search paths.
        return isFile(entry.name) ? std::string() : where + ": not found";
    }

    // The entries in the order read; the tests walk this list rather than the set of names,
    // because they need each entry's kind and source.
    std::vector<ManifestEntry> manifest;
    // Plist name to the sheet and its frames.
    std::map<std::string, SheetFrames> sheets;
    // Frame name to the plist that holds it.
    std::map<std::string, std::string> frameSheet;
    std::set<std::string> listedNames;
};

TEST_P(Inventory, EveryManifestEntryResolves) {
    // Problems are gathered and reported together, as in the tests below, so one run shows every
    // gap instead of just the first.
    std::vector<std::string> problems;
    for (const ManifestEntry& entry : manifest) {
        if (std::string problem = problemOf(entry); !problem.empty()) {
            problems.push_back(problem);
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_P(Inventory, TheGamesNamesAreListedAndShipped) {
    std::vector<std::string> problems;
    for (const std::string& name : framesTheGameUses()) {
        // Both halves are needed: a name may be listed but absent from the sheets, or packed into
        // a sheet that no manifest line asks for.
        if (!listedNames.count(name) || !isFrame(name)) {
            problems.push_back(name + ": not a listed frame of the shipped sheets");
        }
    }
    for (const std::string& name : picturesTheGameUses) {
        if (!listedNames.count(name) || !isFile(name)) {
            problems.push_back(name + ": not a listed picture file");
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_P(Inventory, LocalisedNamesExistInBothLanguages) {
    std::vector<std::string> problems;
    size_t localised = 0;
    for (const ManifestEntry& entry : manifest) {
        // Empty for a name without a language suffix, which then needs no partner.
        const std::string other = otherLanguageName(entry.name);
        if (other.empty()) {
            continue;
        }
        ++localised;
        // Each entry looks for its partner, so the check works both ways: "btn-play-vi.png" asks
        // for "btn-play-en.png", and the other way round if that is listed.
        if (!listedNames.count(other)) {
            // The partner must be shipped in the same form as the entry, a frame for a frame and a
            // file for anything else.
            problems.push_back(entry.source + " " + entry.name + ": no " + other);
        } else if (entry.kind == "frame" ? !isFrame(other) : !isFile(other)) {
            problems.push_back(other + ": listed but not shipped");
        }
    }
    // Guards against passing for want of input, should the suffix rule stop matching any entry.
    EXPECT_GT(localised, 0u);
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The sprite frames a scene file names: every {"frame": ..., "sheet": ...}
// value, in properties and in timeline keys alike.
void collectFrames(const nlohmann::json& node,
                   std::vector<std::pair<std::string, std::string>>& found) {
    // Takes an object's own frame before going down into its members. nlohmann::json keeps object
    // keys sorted, so "properties" are visited before "tracks" whatever their order in the text;
    // the test of this function relies on that.
    if (node.is_object()) {
        const auto frame = node.find("frame");
        // A "frame" that is not a string is no picture name; it is passed over here but still
        // searched below.
        if (frame != node.end() && frame->is_string()) {
            const auto sheet = node.find("sheet");
            // An empty sheet name marks a picture file, and the caller picks its lookup by that.
            found.emplace_back(sheet != node.end() && sheet->is_string() ? sheet->get<std::string>()
                                                                         : std::string(),
                               frame->get<std::string>());
        }
        // Goes on even after a frame was found, so values nested deeper in the same object are not
        // lost.
        for (const auto& [key, value] : node.items()) {
            collectFrames(value, found);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            collectFrames(value, found);
        }
    }
}

TEST_P(Inventory, SceneFilePicturesResolve) {
    std::vector<std::string> problems;
    // Takes every JSON file under the resource root, not just scenes; one without a "frame" member
    // adds nothing.
    for (const std::string& path : filesUnder(resourceRoot(), {".json"})) {
        std::ifstream in(path);
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        // Parsing without exceptions lets a broken file become one more problem, and the remaining
        // files are still checked.
        if (scene.is_discarded()) {
            problems.push_back(path + ": not JSON");
            continue;
        }
        std::vector<std::pair<std::string, std::string>> frames;
        collectFrames(scene, frames);
        for (const auto& [sheet, frame] : frames) {
            // A frame that names its sheet must be in that sheet; finding it in another one is not
            // enough.
            const bool ok = sheet.empty() ? isFile(frame) : isFrameOf(sheet, frame);
            if (!ok) {
                problems.push_back(path + ": " + (sheet.empty() ? "picture " : sheet + " frame ") +
                                   frame);
            }
            // The partner may be a frame of any sheet or a file, because the scene file names only
            // one of the two languages.
            const std::string other = otherLanguageName(frame);
            if (!other.empty() && !resolves(other)) {
                problems.push_back(path + ": " + frame + " has no " + other);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// A whole picture name: letters, digits, '_', '.' and '-', not starting with
// '-' (a suffix such as "-vi.png" is not a name), ending in .png or .jpg.
bool isPictureName(const std::string& text) {
    // Asks for text longer than the ending, so there is always something before the extension.
    // Case counts: ".PNG" is refused.
    auto endsWith = [&text](const char* end) {
        const std::string tail(end);
        return text.size() > tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (text.empty() || text[0] == '-' || text[0] == '.' ||
        !(endsWith(".png") || endsWith(".jpg"))) {
        return false;
    }
    // This turns away format strings such as "avatar-%d.png", whose final name is known only at
    // run time, and also paths with a slash. The cast is needed because isalnum is undefined for
    // negative values, which bytes of UTF-8 text can be where char is signed.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

// Whole picture names quoted in the game's sources (not its tests, whose
// fixtures may name missing pictures on purpose).
std::set<std::string> pictureNamesInSources() {
    std::set<std::string> names;
    const std::string sources = THIRTEEN_GAME_SOURCES;
    for (const std::string& path : filesUnder(sources, {".cpp", ".h", ".hpp"})) {
        // Matches a folder called tests at any depth of the path.
        if (path.find("/tests/") != std::string::npos) {
            continue;
        }
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            // Pairs the quotes from left to right and starts afresh on each line: f("a.png",
            // "b.png") yields the two names but not the comma between them. Comments are not told
            // apart from code, so a picture name quoted in a comment is checked as well.
            for (size_t open = line.find('"'); open != std::string::npos;) {
                const size_t close = line.find('"', open + 1);
                // A quote without a partner ends the search of this line.
                if (close == std::string::npos) {
                    break;
                }
                const std::string quoted = line.substr(open + 1, close - open - 1);
                if (isPictureName(quoted)) {
                    names.insert(quoted);
                }
                // Moves past the closing quote, which would otherwise be taken as the opening of
                // the next name.
                open = line.find('"', close + 1);
            }
        }
    }
    return names;
}

TEST_P(Inventory, PictureNamesInTheGamesSourcesResolve) {
    std::vector<std::string> problems;
    // The set holds each name once however often the sources quote it, so a missing picture gives
    // one message, though not the place where it is used.
    for (const std::string& name : pictureNamesInSources()) {
        if (!resolves(name)) {
            problems.push_back(name + ": neither a frame nor a picture file");
        }
        // Code that quotes one language's picture thereby requires the other's.
        const std::string other = otherLanguageName(name);
        if (!other.empty() && !resolves(other)) {
            problems.push_back(name + ": no " + other);
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// Runs each of the tests above once per art package, since a picture may be present in one package
// and missing in another.
INSTANTIATE_TEST_SUITE_P(Packages, Inventory, ::testing::ValuesIn(packages()),
                         [](const auto& info) { return printName(info.param); });

// Needs no fixture, as the scene is given inline. It covers a property, a timeline key with a
// sheet, and a key without one, which must come back with an empty sheet name.
TEST(SceneFileNames, FramesOfPropertiesAndTimelineKeysAreFound) {
    const nlohmann::json scene = nlohmann::json::parse(R"({
      "version": 1,
      "root": { "class": "Node", "children": [
        { "class": "Sprite", "properties": [
            { "name": "spriteFrame", "type": "spriteFrame",
              "value": { "sheet": "pack-1.plist", "frame": "btn-play-vi.png" } } ],
          "tracks": [ { "timeline": "intro", "property": "spriteFrame",
            "keys": [ { "time": 0, "value": { "sheet": "pack-0.plist", "frame": "card-back-0.png" } },
                      { "time": 1, "value": { "frame": "background-0.jpg" } } ] } ] } ] } })");
    std::vector<std::pair<std::string, std::string>> frames;
    collectFrames(scene, frames);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"pack-1.plist", "btn-play-vi.png"},
        {"pack-0.plist", "card-back-0.png"},
        {"", "background-0.jpg"}};
    EXPECT_EQ(frames, expected);
}

// The refused names fail for different reasons: a leading dash, a '%', another extension, and
// nothing before the extension.
TEST(SourceNames, OnlyWholePictureNamesCount) {
    EXPECT_TRUE(isPictureName("card-hilight.png"));
    EXPECT_TRUE(isPictureName("loadding.jpg"));
    EXPECT_FALSE(isPictureName("-vi.png"));
    EXPECT_FALSE(isPictureName("avatar-%d.png"));
    EXPECT_FALSE(isPictureName("pack-0.plist"));
    EXPECT_FALSE(isPictureName(".png"));
}

// The swap must work in both directions and touch just the last suffix, keeping "-pressed" in
// place. A name with no "-vi" or "-en" before the extension gives an empty result, even "vi.png",
// which lacks the dash.
TEST(LanguageNames, SwapTheSuffixBeforeTheExtension) {
    EXPECT_EQ(otherLanguageName("btn-play-vi.png"), "btn-play-en.png");
    EXPECT_EQ(otherLanguageName("btn-play-pressed-en.png"), "btn-play-pressed-vi.png");
    EXPECT_EQ(otherLanguageName("flag-vi.png"), "flag-en.png");
    EXPECT_EQ(otherLanguageName("btn-sound-on.png"), "");
    EXPECT_EQ(otherLanguageName("vi.png"), "");
}

} // namespace
} // namespace resourcetest
