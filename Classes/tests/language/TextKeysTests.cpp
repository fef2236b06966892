// Every text key the game names, in the scene files and in its sources, has
// a text in both languages, and both tables hold the same keys.

#include "ShippedTextsFixture.h"
#include "resources/ShippedResources.h"
#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using kartoval::Language;
using kartoval::LanguageSwitcher;
using resourcetest::listed;

// Reads the property list itself, not the switcher, so a key absent from one table shows as absent
// and not as a "{null}" text.
std::set<std::string> tableKeys(const char* code) {
    std::set<std::string> keys;
    const stage::Value table = stage::readPropertyList(LanguageSwitcher::dictionaryPath(code));
    for (const auto& [key, text] : table.asValueMap()) {
        keys.insert(key);
    }
    return keys;
}

// A file that cannot be opened gives an empty string. For a scene file that fails the parse check
// in the test below.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "multilingual_key" values of every node of a scene file, with the
// file's name.
void collectSceneKeys(const nlohmann::json& node, const std::string& file,
                      std::map<std::string, std::string>& keys) {
    // Ends the walk at a value that is not a node, before members are looked up in it.
    if (!node.is_object()) {
        return;
    }
    if (node.contains("custom") && node["custom"].is_array()) {
        for (const auto& custom : node["custom"]) {
            if (custom.value("name", "") == "multilingual_key" && custom["value"].is_string()) {
                // emplace keeps the first entry, so a key used in several places is reported with
                // the first file that named it.
                keys.emplace(custom["value"].get<std::string>(), file);
            }
        }
    }
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            collectSceneKeys(child, file, keys);
        }
    }
}

// The keys the sources hand to the text holders and the info dialog: the
// text literal that opens the argument list of these calls.
void collectSourceKeys(const std::string& path, std::map<std::string, std::string>& keys) {
    const std::string text = fileText(path);
    for (const std::string call : {"setKey(", "setContent(", "addButton("}) {
        // For setKey("option_on") found at 0, the opening quote is at 7 and the closing one at 17,
        // so the key is the 9 characters from 8. The search goes on one character after each
        // match.
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            // White space is skipped so that a literal on the line after the bracket still counts.
            // A call whose first argument is a variable or a constant is passed over, since its
            // key cannot be read from the text.
            size_t open = text.find_first_not_of(" \t\n", at + call.size());
            if (open == std::string::npos || text[open] != '"') {
                continue;
            }
            const size_t close = text.find('"', open + 1);
            if (close != std::string::npos) {
                keys.emplace(text.substr(open + 1, close - open - 1), path);
            }
        }
    }
}

class TextKeys : public gametest::ShippedTextsTest {};

TEST_F(TextKeys, BothTablesHoldTheSameKeys) {
    const std::set<std::string> vietnamese = tableKeys("vi");
    const std::set<std::string> english = tableKeys("en");
    // Two empty tables would be equal too, so a floor on the size makes sure that real tables were
    // read.
    EXPECT_GT(vietnamese.size(), 50u);
    EXPECT_EQ(vietnamese, english);
}

TEST_F(TextKeys, EveryKeyOfTheSceneFilesAndTheSourcesHasBothTexts) {
    std::map<std::string, std::string> named; // key to where it is named
    const std::string scenes = resourcetest::resourceRoot() + "Resources-gen/scenes";
    const std::vector<std::string> sceneFiles = resourcetest::filesUnder(scenes, {".json"});
    // With no scene files found the loop below would check nothing and pass, hence the floor.
    EXPECT_GE(sceneFiles.size(), 3u);
    for (const std::string& path : sceneFiles) {
        // The last argument turns exceptions off: broken JSON gives a discarded value, which is
        // not an object, so the assertion fails with the file's path.
        const auto document = nlohmann::json::parse(fileText(path), nullptr, false);
        ASSERT_TRUE(document.is_object()) << path;
        collectSceneKeys(document["root"], path, named);
    }
    for (const std::string& path :
         resourcetest::filesUnder(THIRTEEN_GAME_SOURCES, {".cpp", ".h"})) {
        // Tests make the same calls with keys of their own choosing, so they are left out.
        if (path.find("/tests/") == std::string::npos) {
            collectSourceKeys(path, named);
        }
    }
    EXPECT_TRUE(named.count("app_rate_title")) << "the scene files were not read";

    // Problems are gathered and reported together, so one run lists every missing text with the
    // place that names its key.
    std::vector<std::string> problems;
    const std::set<std::string> vietnamese = tableKeys("vi");
    const std::set<std::string> english = tableKeys("en");
    for (const auto& [key, where] : named) {
        // Pairs each code with a pointer to its key set, so the sets are not copied for every key.
        for (const auto& [code, keys] : {std::pair{"vi", &vietnamese}, std::pair{"en", &english}}) {
            if (!keys->count(key)) {
                problems.push_back(where + ": \"" + key + "\" has no text in " + code);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// Arguments left over are dropped, so a text may have fewer than ten placeholders. An eleventh
// would find no argument and stay on screen as a percent sign.
TEST_F(TextKeys, SceneFileTextsHoldAtMostTenPlaceholders) {
    // Scene files give their texts ten empty arguments.
    for (const Language language : {Language::Vietnamese, Language::English}) {
        for (const std::string& key : tableKeys(LanguageSwitcher::codeOf(language))) {
            // Asked for without arguments, a text keeps its placeholders as they are, which is
            // what lets them be counted here.
            std::string text = switcher().getText(language, key);
            for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at)) {
                text.erase(at, 2);
            }
            const auto placeholders = std::count(text.begin(), text.end(), '%');
            EXPECT_LE(placeholders, 10) << key;
        }
    }
}

} // namespace
