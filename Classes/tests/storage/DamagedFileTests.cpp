#include "PreferencesFixture.h"
#include "stage/base/Log.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using gametest::PreferencesTest;
using nlohmann::json;
namespace data = kartoval::data;

// A good file: difficulty 1, wins 7, the user's balance 12345.
json goodDocument() {
    return json{{"16", "1"},
                {"6", "7"},
                {"19___0", "12345_" + kartoval::Preferences::makeMoneyTag("12345")}};
}

struct Damage {
    const char* what;
    // The bytes of the damaged file, made from the good file's scrambled text.
    std::function<std::string(const kartoval::FileCipher&, const std::string& scrambled)> make;
    // Whether the values of the good file still read as stored.
    bool valuesSurvive;
};

class DamagedFileTest : public PreferencesTest {
protected:
    std::string scramble(const std::string& text) const { return cipher.getEncryptSave(text); }
};

TEST_F(DamagedFileTest, DamagedFilesReadAsDefaultsOrAsStoredAndAreKeptAside) {
    const Damage damages[] = {
        {"truncated", [](auto&, const std::string& s) { return s.substr(0, s.size() / 2); }, false},
        {"truncated to an odd length",
         [](auto&, const std::string& s) { return s.substr(0, s.size() - 1); }, false},
        {"a bit flipped out of the digits",
         [](auto&, std::string s) {
             s[10] = static_cast<char>(s[10] ^ 0x40);
             return s;
         },
         false},
        {"not JSON", [](auto& t, auto&) { return t.getEncryptSave("not json at all"); },
         false},
        {"a JSON array", [](auto& t, auto&) { return t.getEncryptSave(R"(["16","1"])"); },
         false},
        {"JSON null", [](auto& t, auto&) { return t.getEncryptSave("null"); }, false},
        {"bytes of 0x80 and above",
         [](auto&, std::string s) {
             s[4] = '\x80';
             s[5] = '\xff';
             return s;
         },
         false},
        {"empty", [](auto&, auto&) { return std::string(); }, false},
        {"values of the wrong types",
         [](auto& t, auto&) {
             json document = goodDocument();
             document["0"] = 5;
             document["2"] = json::array({1, 2});
             document["3"] = nullptr;
             document["18"] = {{"nested", "object"}};
             return t.getEncryptSave(document.dump());
         },
         true},
        {"text that is not UTF-8",
         [](auto& t, auto&) {
             std::string text = goodDocument().dump();
             text.insert(text.size() - 1, R"(,"17":"1.)" + std::string("\xff\xfe") + R"(")");
             return t.getEncryptSave(text);
         },
         true},
    };
    const std::string good = scramble(goodDocument().dump());
    for (const Damage& damage : damages) {
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        const std::string damaged = damage.make(cipher, good);
        writeFile(savePath(), damaged);
        stage::LogCapture log;
        launch();
        EXPECT_EQ(ux::get<data::DifficultyInfo>(), damage.valuesSurvive ? 1u : 3u) << damage.what;
        EXPECT_EQ(ux::get<data::WinsInfo>(), damage.valuesSurvive ? 7u : 0u) << damage.what;
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), damage.valuesSurvive ? 12345 : 50000)
            << damage.what;
        // What the app never writes reads as the default.
        EXPECT_EQ(ux::get<data::BackgroundInfo>(), 2u) << damage.what;
        EXPECT_EQ(ux::get<data::CardBackStyleInfo>(), 0u) << damage.what;
        EXPECT_TRUE(ux::get<data::ShowCardCountsInfo>()) << damage.what;
        EXPECT_EQ(ux::get<data::ChosenTableInfo>(), 0u) << damage.what;
        EXPECT_EQ(ux::get<data::RatedVersionInfo>(), "") << damage.what;
        EXPECT_FALSE(log.lines().empty()) << damage.what;
        // Nothing is moved before the first write; then the file is kept aside.
        EXPECT_EQ(readFile(savePath()), damaged) << damage.what;
        ux::set<data::LossesInfo>(2u);
        EXPECT_EQ(readFile(keptCopy(1)), damaged) << damage.what;
        EXPECT_TRUE(log.contains("is kept as")) << damage.what;
        const json now = fileDocument();
        EXPECT_EQ(now.at("7"), "2") << damage.what;
        EXPECT_EQ(now.contains("16"), damage.valuesSurvive) << damage.what;
        for (const auto& [key, value] : now.items()) {
            EXPECT_TRUE(value.is_string()) << damage.what << " " << key;
        }
        ux::set<data::LossesInfo>(3u);
        EXPECT_FALSE(std::filesystem::exists(keptCopy(2))) << damage.what;
    }
}

TEST_F(DamagedFileTest, AtMostThreeDamagedCopiesAreKeptTheNewestFirst) {
    for (int launchNumber = 1; launchNumber <= 5; ++launchNumber) {
        writeFile(savePath(), "damaged " + std::to_string(launchNumber));
        launch();
        ux::set<data::WinsInfo>(1u);
    }
    EXPECT_EQ(readFile(keptCopy(1)), "damaged 5");
    EXPECT_EQ(readFile(keptCopy(2)), "damaged 4");
    EXPECT_EQ(readFile(keptCopy(3)), "damaged 3");
    EXPECT_FALSE(std::filesystem::exists(keptCopy(4)));
}

TEST_F(DamagedFileTest, AGoodFileIsNeverMovedAside) {
    writeFile(savePath(), scramble(goodDocument().dump()));
    launch();
    ux::set<data::WinsInfo>(8u);
    EXPECT_FALSE(std::filesystem::exists(keptCopy(1)));
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u);
}

} // namespace
