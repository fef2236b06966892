// Lookups and the placeholder formatter, over a small table of fixture
// texts loaded beside the shipped ones.

#include "ShippedTextsFixture.h"
#include "UXData.h"
#include "common/LanguageSwitcher.h"
#include "stage/base/Log.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using kartoval::Language;
using kartoval::LanguageSwitcher;

// Runs over the shipped texts plus one small extra table, so the formatter's odd cases can be
// tested without depending on the wording of a shipped text.
class TextFormat : public gametest::ShippedTextsTest {
protected:
    // The base set-up must run first: it makes the temporary folder that the table is written into
    // and loads the shipped dictionaries.
    void SetUp() override {
        ShippedTextsTest::SetUp();
        // A table of our own under the code "fixture", loaded as English.
        std::filesystem::create_directories(folder + "configs/fixture.lproj");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the dictionary load below reads it.
        std::ofstream(folder + "configs/fixture.lproj/strings.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>test_win_percent</key><string>Win %%</string>"
               "<key>test_chips</key><string>% chips</string>"
               "<key>test_letter_after</key><string>%s</string>"
               "<key>test_two_places</key><string>% of %</string>"
               "<key>test_bare</key><string>%</string>"
               "<key>test_trailing_percent</key><string>100%</string>"
               "</dict></plist>\n";
        // The load is given just the code "fixture", no folder, so the temporary folder has to be
        // on the search paths by then.
        stage::FileUtils::getInstance().addSearchPath(folder, true);
        // A second load for the same language adds to the texts already there: "option_on" still
        // reads "On" in English after this.
        switcher().loadDictionary(Language::English, "fixture");
    }
};

// The null key has a text of its own, "null" without braces, while a key that is not in the table
// reads "{null}" and is named in the log. There is no fallback from one language to the other.
TEST_F(TextFormat, TheNullKeyAndMissingKeys) {
    EXPECT_EQ(LanguageSwitcher::NullKey.size(), 28u);
    EXPECT_EQ(switcher().getText(Language::Vietnamese, LanguageSwitcher::NullKey), "null");
    stage::LogCapture log;
    EXPECT_EQ(switcher().getText(Language::English, "no_such_key"), "{null}");
    EXPECT_TRUE(log.contains("no_such_key"));
    // A fixture key exists in English only.
    EXPECT_EQ(switcher().getText(Language::Vietnamese, "test_chips"), "{null}");
}

TEST_F(TextFormat, AMissingTableAddsNothing) {
    stage::LogCapture log;
    switcher().loadDictionary(Language::English, "no-such-language");
    EXPECT_TRUE(log.contains("no dictionary"));
    EXPECT_EQ(switcher().getText(Language::English, "option_on"), "On"); // the loaded texts stay
}

TEST_F(TextFormat, PlaceholdersTakeTheArgumentsInOrder) {
    // A placeholder is the bare percent sign, so in "%s" the letter is plain text and the argument
    // "x" gives "xs". A doubled sign takes no argument and prints one: "Win %%" gives "Win %".
    struct Case {
        const char* key;
        std::vector<std::string> arguments;
        const char* expected;
        bool logged; // more placeholders than arguments
    };
    const std::vector<Case> cases = {
        {"test_win_percent", {}, "Win %", false},
        {"test_chips", {"500"}, "500 chips", false},
        {"test_letter_after", {"x"}, "xs", false},
        {"test_two_places", {"1", "2"}, "1 of 2", false},
        {"test_chips", {"1", "2", "3"}, "1 chips", false}, // arguments left over
        {"test_chips", {""}, " chips", false},             // an empty argument
        // More placeholders than arguments: the placeholder stays as it is.
        {"test_two_places", {"1"}, "1 of %", true},
        {"test_bare", {}, "%", true},
        {"test_trailing_percent", {}, "100%", true},
        {"test_chips", {}, "% chips", true},
    };
    for (const Case& each : cases) {
        // A fresh capture for each case keeps a line logged by an earlier case from counting for
        // this one.
        stage::LogCapture log;
        EXPECT_EQ(switcher().getText(Language::English, each.key, each.arguments), each.expected)
            << each.key;
        EXPECT_EQ(log.contains("more placeholders"), each.logged) << each.key;
    }
}

TEST_F(TextFormat, ShippedTextsWithTheirArguments) {
    EXPECT_EQ(switcher().getText(Language::English, "received_money_with_amount", {"5K"}),
              "Well done! You received 5K chips.");
    EXPECT_EQ(switcher().getText(Language::Vietnamese, "received_money_with_amount", {"5K"}),
              "Chúc mừng! Bạn nhận được 5K chip.");
}

// The current language is read from the preferences store, so what the store holds decides the
// answer.
TEST_F(TextFormat, TheStoredLanguageIsTheCurrentOneAndABadValueReadsVietnamese) {
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::Vietnamese);
    switcher().changeLanguage(Language::English);
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::English);
    // The store is destroyed and built again from the save file, so English here shows that the
    // change was written out.
    launch(); // remembered across launches
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::English);
    // Writes 7 straight into the store, past changeLanguage, as a damaged save would hold it. The
    // read must then answer Vietnamese and log the bad value.
    ux::set<kartoval::LanguageInfo>(static_cast<Language>(7));
    stage::LogCapture log;
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::Vietnamese);
    EXPECT_TRUE(log.contains("none of ours"));
}

} // namespace
