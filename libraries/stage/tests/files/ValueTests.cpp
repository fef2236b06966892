/*
 * Checks the conversions of Value, the property list reader that builds Values, and the user
 * defaults stored as XML in the writable folder. Bad input is expected to give null or false
 * together with a log line, not an exception. UserDefaults is one shared object tied to the
 * current writable folder, so tests change the folder and return to it to compare memory with
 * disk. Tests that touch files use the FilesTest fixture; the others work on text in memory.
 */
#include "FilesFixture.h"
#include "stage/base/Log.h"
#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"
#include "stage/platform/UserDefaults.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using stage::Value;
using stagetest::FilesTest;

struct Conversion {
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Text is read as a number from its start, after blanks, and the rest is ignored: "12x" gives 12
// and "abc" gives 0. Its bool does not follow the number: "abc" is true, while "", "0" and "FALSE"
// are false. Conversion to int cuts towards zero, so -2.9 gives -2, and stops at INT_MAX for 1e12.
// A container converts to zero, false and empty text.
TEST(Value, ConversionsBetweenTextNumbersAndBool) {
    const std::vector<Conversion> cases = {
        {Value(), 0, 0, false, ""},
        {Value(42), 42, 42, true, "42"},
        {Value(-2.9), -2, -2.9, true, "-2.9"},
        {Value(0.5f), 0, 0.5, true, "0.5"},
        {Value(true), 1, 1, true, "true"},
        {Value(false), 0, 0, false, "false"},
        {Value("12x"), 12, 12, true, "12x"},
        {Value("  -7"), -7, -7, true, "  -7"},
        {Value("+3.25"), 3, 3.25, true, "+3.25"},
        {Value("abc"), 0, 0, true, "abc"},
        {Value(""), 0, 0, false, ""},
        {Value("0"), 0, 0, false, "0"},
        {Value("FALSE"), 0, 0, false, "FALSE"},
        {Value("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
        {Value(1e12), INT_MAX, 1e12, true, "1e+12"},
        {Value(stage::ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const Conversion& c : cases) {
        const std::string label = "case " + c.asString;
        EXPECT_EQ(c.value.asInt(), c.asInt) << label;
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << label;
        EXPECT_EQ(c.value.asBool(), c.asBool) << label;
        EXPECT_EQ(c.value.asString(), c.asString) << label;
    }
}

TEST(Value, ContainersAndKinds) {
    stage::ValueMap map{{"Code", Value(0)}, {"Info", Value(stage::ValueMap{{"x", Value(1.5)}})}};
    const Value value(map);
    EXPECT_EQ(value.getType(), Value::Type::Map);
    // 1.5 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(value.asValueMap().at("Info").asValueMap().at("x").asFloat(), 1.5f);
    // Asking for the wrong kind gives an empty container, so a caller can iterate over the result
    // without checking the type first.
    EXPECT_TRUE(value.asValueVector().empty());
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(stage::ValueVector{Value("a"), Value(2)}).asValueVector().size(), 2u);
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    // Equality compares the kind as well as the number. The property list checks below rely on
    // this to tell an integer from a real.
    EXPECT_FALSE(Value(1) == Value(1.0));
}

// Shared by two tests, which count on its four top-level keys, the three list entries and the one
// <date> element.
constexpr const char* dictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>info_dialog_yes</key><string>Đồng ý</string>
    <key>frames</key>
    <dict>
        <key>card.png</key>
        <dict>
            <key>rotated</key><true/>
            <key>size</key><integer>-12</integer>
            <key>scale</key><real>0.5</real>
            <key>when</key><date>2020-01-01T00:00:00Z</date>
        </dict>
    </dict>
    <key>list</key><array><string>a</string><false/><integer>3</integer></array>
    <key>empty</key><string/>
</dict>
</plist>)";

TEST(PropertyList, ReadsDictsArraysAndScalars) {
    stage::LogCapture log;
    const Value root = stage::parsePropertyList(dictionary, "test");
    // Refers into root, as do frame and list below, so root has to stay alive while they are used.
    const stage::ValueMap& map = root.asValueMap();
    EXPECT_EQ(map.at("info_dialog_yes").asString(), "Đồng ý");
    const stage::ValueMap& frame = map.at("frames").asValueMap().at("card.png").asValueMap();
    EXPECT_EQ(frame.at("rotated"), Value(true));
    EXPECT_EQ(frame.at("size"), Value(-12));
    EXPECT_EQ(frame.at("scale"), Value(0.5));
    // Skipping drops the key along with its value, while the rest of the document is still read.
    EXPECT_FALSE(frame.contains("when")); // an unknown kind is skipped and logged
    EXPECT_TRUE(log.contains("skipped an element <date>"));
    const stage::ValueVector& list = map.at("list").asValueVector();
    // Stops the test here if the size is wrong, because indexing past the end of the vector is
    // undefined.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], Value(false));
    // A self-closing string keeps its key and gives empty text.
    EXPECT_EQ(map.at("empty"), Value(""));
}

// One error rejects the whole document; no partly filled map is returned. The reader is stricter
// than Value's own conversions: 12abc is refused here, though text such as "12x" converts to 12,
// and 99999999999 is refused instead of being held at INT_MAX.
TEST(PropertyList, MalformedInputGivesNullAndALogLine) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not xml", "<plist><dict><key>a</key>"},
        {"no plist", "<dict><key>a</key><string>b</string></dict>"},
        {"empty plist", "<plist></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"two keys", "<plist><dict><key>a</key><key>b</key><string>c</string></dict></plist>"},
        {"value without key", "<plist><dict><string>c</string></dict></plist>"},
        {"bad integer", "<plist><array><integer>12abc</integer></array></plist>"},
        {"huge integer", "<plist><array><integer>99999999999</integer></array></plist>"},
        {"bad real", "<plist><array><real>one</real></array></plist>"},
        {"too deep", std::string(100, '[')},
        {"binary", std::string("bplist00\xd1\x01\x02", 11)},
    };
    for (const auto& [name, rawText] : cases) {
        std::string text = rawText;
        // The comparison goes through std::string because name is a plain pointer, and comparing
        // that with a literal would compare addresses. The table's text is only a placeholder for
        // this case; the real input is 100 nested arrays, properly closed, so that depth is the
        // only reason to refuse it.
        if (std::string(name) == "too deep") {
            text = "<plist>";
            for (int i = 0; i < 100; ++i) {
                text += "<array>";
            }
            for (int i = 0; i < 100; ++i) {
                text += "</array>";
            }
            text += "</plist>";
        }
        // A new capture for each case, so that a line logged by an earlier case cannot satisfy the
        // check.
        stage::LogCapture log;
        EXPECT_TRUE(stage::parsePropertyList(text, name).isNull()) << name;
        EXPECT_TRUE(log.contains("malformed")) << name;
    }
}

TEST_F(FilesTest, PropertyListFilesGoThroughTheFileLayer) {
    resource("configs/en.lproj/strings.plist", dictionary);
    const Value root = stage::readPropertyList("configs/en.lproj/strings.plist");
    EXPECT_EQ(root.asValueMap().size(), 4u);
    stage::LogCapture log;
    // A missing file also gives null, but it is logged as missing, which sets it apart from a
    // malformed one.
    EXPECT_TRUE(stage::readPropertyList("configs/vi.lproj/strings.plist").isNull());
    EXPECT_TRUE(log.contains("missing"));
}

TEST_F(FilesTest, UserDefaultsPersistAndDelete) {
    stage::UserDefaults& defaults = stage::UserDefaults::getInstance();
    defaults.setString("19___0", "12345_tag");
    defaults.setInteger("launches", 3);
    defaults.setBool("music", true);
    EXPECT_EQ(defaults.getString("19___0"), "12345_tag");
    EXPECT_EQ(defaults.getInteger("launches"), 3);
    EXPECT_TRUE(defaults.getBool("music"));
    EXPECT_EQ(defaults.getInteger("absent", -1), -1);

    // Another writable folder reads its own file; coming back reads this one.
    files().setWritablePath(root + "other");
    // Values held in memory for one folder must not show up after the switch to another.
    EXPECT_FALSE(defaults.hasKey("launches"));
    files().setWritablePath(root + "writable");
    EXPECT_EQ(defaults.getString("19___0"), "12345_tag");

    defaults.deleteValueForKey("19___0");
    EXPECT_FALSE(defaults.hasKey("19___0"));
    files().setWritablePath(root + "other");
    files().setWritablePath(root + "writable"); // read again from disk
    EXPECT_FALSE(defaults.hasKey("19___0"));
    EXPECT_EQ(defaults.getInteger("launches"), 3);
}

// Reads the defaults afresh from the writable folder's file.
void rereadDefaults(stage::FileUtils& files, const std::string& root) {
    // hasKey() runs while the other folder is current, so the values in memory then belong to that
    // folder and returning calls for a new load. Nothing is stored in the other folder.
    files.setWritablePath(root + "elsewhere");
    stage::UserDefaults::getInstance().hasKey("x"); // forget what was read before
    files.setWritablePath(root + "writable");
}

std::string fileText(const std::string& path) {
    // Reads straight from disk, past the file layer, and in binary mode so that the bytes can be
    // compared exactly.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FilesTest, AnUnreadableUserDefaultsFileIsKeptAsideBeforeTheNextWrite) {
    const std::string path = root + "writable/UserDefaults.xml";
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
    };
    // The second content needs its explicit length of 6, because it contains a zero byte at which
    // a plain literal would end.
    const std::vector<Case> cases = {
        {"truncated", "<userDefaults><entry key=\"coins\">120", "malformed"},
        {"garbage", std::string("\x1f\x8b\x08\0zz", 6), "malformed"},
        {"cut to nothing", "", "empty"},
    };
    int kept = 0;
    for (const Case& c : cases) {
        stage::LogCapture log;
        // Replaces the file without the defaults object knowing; the reread that follows makes it
        // meet the new bytes and forget the value set in the previous round.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        rereadDefaults(files(), root);
        stage::UserDefaults& defaults = stage::UserDefaults::getInstance();
        EXPECT_FALSE(defaults.hasKey("coins")) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        // Expected right after the read, before any new value is stored.
        EXPECT_TRUE(log.contains("kept as")) << c.name;
        EXPECT_TRUE(defaults.setString("x", "1")) << c.name;
        EXPECT_EQ(defaults.getString("x"), "1");
        // Copies set aside earlier are not overwritten. The three rounds expect the endings
        // ".unreadable", ".unreadable-2" and ".unreadable-3".
        const std::string aside =
            path + ".unreadable" + (kept == 0 ? "" : "-" + std::to_string(kept + 1));
        EXPECT_EQ(fileText(aside), c.content) << c.name << ": the old bytes are still there";
        ++kept;
    }
}

TEST_F(FilesTest, UserDefaultsValuesReadBackExactlyOrAreRefused) {
    stage::UserDefaults& defaults = stage::UserDefaults::getInstance();
    // Values that plain XML text would lose or change: a parser turns "\r\n" into "\n", and a zero
    // byte is not allowed at all. "%41" must come back as these three characters and not as "A".
    // The strings with a zero byte or raw bytes carry their length explicitly.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"line ends", "first\r\nsecond\rthird\n"},
        {"nul", std::string("before\0after", 12)},
        {"blanks", "   "},
        {"edges", " \tpadded\t "},
        {"percent", "100% %41 %"},
        {"markup", "<entry key=\"x\">&amp;</entry>"},
        {"vietnamese", "Tiến lên miền Nam"},
        {"bytes", std::string("\x01\x7f\xff\xc3", 4)},
        {"empty", ""},
        {" spaced key ", "kept"},
    };
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(defaults.setString(key, value)) << key;
    }
    rereadDefaults(files(), root);
    for (const auto& [key, value] : values) {
        // The fallback "missing" equals none of the values, so a lost key can be told from one
        // stored with empty text.
        EXPECT_EQ(defaults.getString(key, "missing"), value) << key;
    }
    stage::LogCapture log;
    // Keys are held to stricter rules than values: an empty key, one with a zero byte and one with
    // a line end are each refused.
    for (const std::string& key : {std::string(""), std::string("a\0b", 3), std::string("a\nb")}) {
        EXPECT_FALSE(defaults.setString(key, "v"));
    }
    EXPECT_TRUE(log.contains("refused"));
    rereadDefaults(files(), root);
    // "a" is what the refused keys would become if they were cut at the zero byte or the line end.
    EXPECT_FALSE(defaults.hasKey("a"));
    EXPECT_EQ(defaults.getString("nul"), std::string("before\0after", 12));
}

TEST_F(FilesTest, AFailedUserDefaultsWriteIsReportedToTheCaller) {
    stage::UserDefaults& defaults = stage::UserDefaults::getInstance();
    ASSERT_TRUE(defaults.setInteger("coins", 120));
    // The file's place taken by a folder: no rename can replace it.
    const std::string path = root + "writable/UserDefaults.xml";
    std::filesystem::remove(path);
    // The plain file is removed first to free the name, and the inner folder keeps the new one
    // from being empty, which is what makes the rename fail.
    std::filesystem::create_directories(path + "/blocked");
    stage::LogCapture log;
    EXPECT_FALSE(defaults.setInteger("coins", 90));
    EXPECT_FALSE(defaults.setBool("music", false));
    EXPECT_FALSE(defaults.deleteValueForKey("coins"));
    // Deleting a key that does not exist succeeds even now, since it needs no write.
    EXPECT_TRUE(defaults.deleteValueForKey("never set")); // nothing to store
    EXPECT_TRUE(log.contains("could not be stored"));
}

} // namespace
