// The game's fonts: every font name the game uses maps, through the alias
// map in the resources, to a free font that the build copied; and every such
// font has a glyph for the whole Vietnamese alphabet with its tone marks and
// for every character of both string tables, and draws them through the
// platform layer's text rasteriser.

#include "Manifest.h"
#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using resources_audio::fontsBuildDir;
using resources_audio::readManifest;
using resources_audio::resourcesDir;

constexpr const char* kFontFolder = "Resources-gen/fonts";

// The Vietnamese alphabet, each vowel with its five tone marks, upper and
// lower case, and the other characters the game's own code writes (chips,
// points, times, the VIP tiers' names).
const char* const kVietnamese[] = {
    "aàáảãạ ăằắẳẵặ âầấẩẫậ eèéẻẽẹ êềếểễệ iìíỉĩị oòóỏõọ ôồốổỗộ ơờớởỡợ uùúủũụ ưừứửữự yỳýỷỹỵ",
    "AÀÁẢÃẠ ĂẰẮẲẴẶ ÂẦẤẨẪẬ EÈÉẺẼẸ ÊỀẾỂỄỆ IÌÍỈĨỊ OÒÓỎÕỌ ÔỒỐỔỖỘ ƠỜỚỞỠỢ UÙÚỦŨỤ ƯỪỨỬỮỰ YỲÝỶỸỴ",
    "b c d đ g h k l m n p q r s t v x f j w z",
    "B C D Đ G H K L M N P Q R S T V X F J W Z",
    "0123456789 +-±.,:;!?%()'\"/",
    "ĐỒNG BẠC VÀNG THẠCH ANH TÍM NGỌC LỤC BẢO HỒNG NGỌC NGỌC BÍCH KIM CƯƠNG BẠCH KIM TITAN",
};

std::map<std::string, std::string> aliases() {
    std::ifstream in(resourcesDir() / kFontFolder / "aliases.json");
    const auto json = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(json.is_object()) << "aliases.json is not a JSON object";
    std::map<std::string, std::string> map;
    if (json.is_object()) {
        for (const auto& [name, target] : json.items()) {
            EXPECT_TRUE(target.is_string()) << name;
            map[name] = target.is_string() ? target.get<std::string>() : "";
        }
    }
    return map;
}

// Every character the fonts must draw: the alphabet and the string tables.
std::set<char32_t> requiredCharacters() {
    std::set<char32_t> required;
    auto add = [&required](const std::string& text) {
        for (char32_t c : stage::TextRasterizer::decodeUtf8(text)) {
            required.insert(c);
        }
    };
    for (const char* line : kVietnamese) {
        add(line);
    }
    auto& files = stage::FileUtils::getInstance();
    files.setResourceRoot(resourcesDir().string());
    files.setSearchPaths({"Resources-main"});
    for (const char* code : {"vi", "en"}) {
        const auto table =
            stage::readPropertyList(std::string("configs/") + code + ".lproj/strings.plist");
        EXPECT_FALSE(table.asValueMap().empty()) << code;
        for (const auto& [key, value] : table.asValueMap()) {
            add(value.asString());
        }
    }
    files.setSearchPaths({});
    return required;
}

std::string hex(char32_t c) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << uint32_t(c);
    return out.str();
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
    void TearDown() override { FT_Done_FreeType(library); }

    FT_Library library = nullptr;
};

TEST_F(Fonts, EveryFontTheGameNamesHasAnAliasToACopiedFile) {
    const auto map = aliases();
    const auto listed = readManifest("fonts.txt");
    ASSERT_FALSE(listed.empty());
    std::set<std::string> names;
    for (const auto& entry : listed) {
        EXPECT_EQ(entry.kind, "font");
        EXPECT_EQ(entry.where, kFontFolder);
        EXPECT_TRUE(map.count(entry.name)) << entry.name << " has no alias";
        names.insert(entry.name);
    }
    for (const auto& [name, target] : map) {
        EXPECT_TRUE(names.count(name)) << "the alias of " << name << " is not in fonts.txt";
        EXPECT_NE(name, target) << "an alias to itself";
        EXPECT_TRUE(std::filesystem::is_regular_file(fontsBuildDir() / target))
            << name << " -> " << target << " is not in " << fontsBuildDir();
    }
}

TEST_F(Fonts, EveryAliasTargetHasAGlyphForEveryCharacterTheGameWrites) {
    const auto required = requiredCharacters();
    EXPECT_GT(required.size(), 200u);
    for (const auto& [name, target] : aliases()) {
        const auto path = (fontsBuildDir() / target).string();
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        std::string missing;
        for (char32_t c : required) {
            if (c != ' ' && FT_Get_Char_Index(face, c) == 0) {
                missing += " " + hex(c);
            }
        }
        EXPECT_TRUE(missing.empty()) << target << " lacks" << missing;
        FT_Done_Face(face);
    }
}

// The rasteriser draws a line of the alphabet with each font: ink, and no
// fallback to its default font (which would draw the same picture).
TEST_F(Fonts, TheRasteriserDrawsTheAlphabetWithEveryAliasTarget) {
    stage::TextStyle fallback;
    fallback.fontFile = stage::TextRasterizer::defaultFontFile();
    fallback.fontSize = 20;
    auto& rasterizer = stage::TextRasterizer::getInstance();
    for (const auto& [name, target] : aliases()) {
        stage::TextStyle style = fallback;
        style.fontFile = (fontsBuildDir() / target).string();
        for (const char* line : kVietnamese) {
            SCOPED_TRACE(target + ": " + line);
            const auto picture = rasterizer.rasterize(line, style, 1.0f);
            ASSERT_TRUE(picture);
            const auto* pixels = picture->getData();
            EXPECT_TRUE(std::any_of(pixels, pixels + picture->getDataLen(),
                                    [](uint8_t byte) { return byte != 0; }));
            const auto other = rasterizer.rasterize(line, fallback, 1.0f);
            ASSERT_TRUE(other);
            EXPECT_NE(picture->getWidth(), other->getWidth()) << "drawn with the default font";
            if (const char* folder = std::getenv("FONT_SAMPLE_DIR")) {
                // For a person to look at: FONT_SAMPLE_DIR=/tmp ctest -R Fonts
                static int count = 0;
                picture->saveToFile(std::string(folder) + "/font-sample-" +
                                    std::to_string(count++) + ".png");
            }
        }
    }
}

} // namespace
