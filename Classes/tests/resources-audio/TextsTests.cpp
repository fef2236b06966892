// The two string tables: both parse with the platform layer's property-list
// reader at the path the language switcher asks for, hold the same keys,
// every key of the manifest and of the code, and texts that the switcher's
// formatter renders as meant.

#include "Manifest.h"
#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/TextRasterizer.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using resources_audio::readManifest;
using resources_audio::resourcesDir;

const char* const kLanguageCodes[] = {"vi", "en"};

// The keys the code looks up by name (the rest come from scene files).
const char* const kCodeKeys[] = {
    "info_dialog_ok",
    "info_dialog_yes",
    "info_dialog_no",
    "info_dialog_no_ads",
    "info_dialog_abort_game",
    "received_money_with_amount",
    "option_on",
    "option_off",
    "difficulty_1",
    "difficulty_2",
    "difficulty_3",
    "difficulty_4",
    "difficulty_5",
    "player_name_0",
    "player_name_1",
    "player_name_2",
    "player_name_3",
    "player_name_4",
    "player_name_5",
    "player_name_me",
    "null",
    "statistics_dialog_wins",
    "statistics_dialog_losses",
    "statistics_dialog_chopped_twos",
    "statistics_dialog_instant_wins",
    "promote_title_quilmor",
    "promote_title_zorin",
    "promote_title_brex",
    "promote_title_yulpet",
};

// Texts the code formats with one argument; every other text gets none (a
// scene-file text gets empty arguments, so a placeholder would vanish).
const std::set<std::string> kOneArgumentKeys = {"info_dialog_abort_game",
                                                "received_money_with_amount"};

// Placeholders as the language switcher counts them: a '%' not doubled.
int placeholders(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        } else {
            ++count;
        }
    }
    return count;
}

class StringTables : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = stage::FileUtils::getInstance();
        files.setResourceRoot(resourcesDir().string());
        // Where the game's search paths find the tables (after the generated
        // folders, which hold none).
        files.setSearchPaths({"Resources-gen", "Resources-main"});
    }
    void TearDown() override { stage::FileUtils::getInstance().setSearchPaths({}); }

    static stage::ValueMap table(const std::string& code) {
        const stage::Value read =
            stage::readPropertyList("configs/" + code + ".lproj/strings.plist");
        EXPECT_EQ(read.getType(), stage::Value::Type::Map) << code;
        return read.asValueMap();
    }
    static std::set<std::string> keys(const stage::ValueMap& map) {
        std::set<std::string> result;
        for (const auto& [key, value] : map) {
            result.insert(key);
        }
        return result;
    }
};

TEST_F(StringTables, BothParseAsMapsOfNonEmptyTextsWithTheSameKeys) {
    const auto vi = table("vi");
    const auto en = table("en");
    EXPECT_GT(vi.size(), std::size(kCodeKeys));
    EXPECT_EQ(keys(vi), keys(en));
    for (const auto* map : {&vi, &en}) {
        for (const auto& [key, value] : *map) {
            EXPECT_EQ(value.getType(), stage::Value::Type::String) << key;
            EXPECT_FALSE(value.asString().empty()) << key;
        }
    }
}

TEST_F(StringTables, HoldEveryKeyOfTheManifestAndOfTheCode) {
    std::set<std::string> listed;
    for (const auto& entry : readManifest("texts.txt")) {
        EXPECT_EQ(entry.kind, "text");
        listed.insert(entry.name);
    }
    for (const char* code : kLanguageCodes) {
        const auto map = table(code);
        EXPECT_EQ(keys(map), listed) << code;
        for (const char* key : kCodeKeys) {
            EXPECT_TRUE(map.count(key)) << code << ": " << key;
        }
    }
}

TEST_F(StringTables, PlaceholdersAreWhereTheCodePassesArguments) {
    for (const char* code : kLanguageCodes) {
        for (const auto& [key, value] : table(code)) {
            EXPECT_EQ(placeholders(value.asString()), kOneArgumentKeys.count(key) ? 1 : 0)
                << code << ": " << key << " = " << value.asString();
        }
    }
}

TEST_F(StringTables, VietnameseTextsArePrecomposedAndDifferFromTheEnglish) {
    const auto vi = table("vi");
    const auto en = table("en");
    int differing = 0;
    for (const auto& [key, value] : vi) {
        // Fonts and the rasteriser place precomposed letters; a base letter
        // followed by a combining mark (U+0300 to U+036F) may draw apart.
        for (char32_t c : stage::TextRasterizer::decodeUtf8(value.asString())) {
            EXPECT_FALSE(c >= 0x300 && c <= 0x36F) << key << " has a combining mark";
            EXPECT_NE(c, 0xFFFD) << key << " is not valid UTF-8";
        }
        const auto english = en.find(key);
        differing += english == en.end() || value.asString() != english->second.asString();
    }
    // Only a few product names read the same in both languages.
    EXPECT_GT(differing, int(vi.size()) * 9 / 10);
}

} // namespace
