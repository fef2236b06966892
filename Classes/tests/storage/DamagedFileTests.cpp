/*
 * Puts a damaged file, or something that is no file, at the save path, launches the store on it
 * and checks which values the app reads, whether the user is told and what is left on disk. A
 * table of damages serves two tests, one without a previous save file to fall back on and one with
 * it. The usual path is to write the bytes, launch, read, then set a value and wait for the writer
 * before looking at the folder, because a damaged file is moved aside only with the first write.
 * Difficulty 3, no wins and a balance of 50000 are the defaults.
 */
#include "PreferencesFixture.h"
#include "stage/base/Log.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

using gametest::PreferencesTest;
using nlohmann::json;
namespace data = kartoval::data;

// A good file: difficulty 1, wins 7, the user's balance 12345.
json goodDocument() {
    // Each value differs from its default, so a stored value and a reset one cannot be confused.
    // Keys are data ids, with the seat after the underscores, and the user's balance carries a tag
    // computed from its amount.
    return json{{"16", "1"},
                {"6", "7"},
                {"19___0", "12345_" + kartoval::Preferences::makeMoneyTag("12345")}};
}

// One way to spoil a save file. The maker gets the cipher as well as the scrambled text: some rows
// spoil the bytes themselves, others scramble a text of their own, so that the fault shows only
// after unscrambling.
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
    std::string previousPath() const { return savePath() + ".previous"; }
    // An empty writable folder and a store that has read it.
    void startAfresh() {
        // The old store goes before its folder does, so that it has no part in what the emptied
        // folder holds next.
        store.reset();
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        launch();
    }
};

// Damaged files, from the bytes of a good one.
std::vector<Damage> damages() {
    // The flag is false where the document as a whole cannot be read, and true where it parses as
    // an object and only some entries are bad. In the latter the good entries must still count.
    return {
        {"truncated", [](auto&, const std::string& s) { return s.substr(0, s.size() / 2); }, false},
        {"truncated to an odd length",
         [](auto&, const std::string& s) { return s.substr(0, s.size() - 1); }, false},
        {"a bit flipped out of the digits",
         [](auto&, std::string s) {
             // Flipping this bit always takes a digit out of the digits: '3' (0x33), for example,
             // becomes 's' (0x73). The length stays even, so the length alone cannot give the
             // damage away.
             s[10] = static_cast<char>(s[10] ^ 0x40);
             return s;
         },
         false},
        {"not JSON", [](auto& t, auto&) { return t.getEncryptSave("not json at all"); }, false},
        {"a JSON array", [](auto& t, auto&) { return t.getEncryptSave(R"(["16","1"])"); }, false},
        {"JSON null", [](auto& t, auto&) { return t.getEncryptSave("null"); }, false},
        {"bytes of 0x80 and above",
         [](auto&, std::string s) {
             // Where char is signed these bytes are negative numbers, so they must be refused as
             // digits and not used as they are to look something up.
             s[4] = '\x80';
             s[5] = '\xff';
             return s;
         },
         false},
        {"empty", [](auto&, auto&) { return std::string(); }, false},
        {"values of the wrong types",
         [](auto& t, auto&) {
             // The four ids set here are not in the good document, so its own three values stay
             // intact beside them.
             json document = goodDocument();
             document["0"] = 5;
             document["2"] = json::array({1, 2});
             document["3"] = nullptr;
             document["18"] = {{"nested", "object"}};
             return t.getEncryptSave(document.dump());
         },
         true},
        {"a key twice",
         [](auto& t, auto&) {
             // Spliced into the text, just before the closing brace, because a json object cannot
             // hold a key twice. Both entries say 7, so the expected wins do not depend on which
             // one is taken.
             std::string text = goodDocument().dump();
             text.insert(text.size() - 1, R"(,"6":"7")");
             return t.getEncryptSave(text);
         },
         true},
        {"a key the app does not write (a damaged key)",
         [](auto& t, auto&) {
             // "1v" is what "16" becomes when bit 0x40 of its second character flips. The real
             // "16" stays in the document, so the difficulty is still found.
             json document = goodDocument();
             document["1v"] = "1";
             return t.getEncryptSave(document.dump());
         },
         true},
        {"text that is not UTF-8",
         [](auto& t, auto&) {
             // The bad bytes go in after dump(), which throws on a string that is not valid UTF-8.
             std::string text = goodDocument().dump();
             text.insert(text.size() - 1, R"(,"17":"1.)" + std::string("\xff\xfe") + R"(")");
             return t.getEncryptSave(text);
         },
         true},
    };
}

TEST_F(DamagedFileTest, DamagedFilesReadAsDefaultsOrAsStoredAndAreKeptAside) {
    const std::string good = scramble(goodDocument().dump());
    for (const Damage& damage : damages()) {
        // This also removes the previous file and the kept copies of the last round, so there is
        // nothing to fall back on and keptCopy(1) can only come from this round.
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        const std::string damaged = damage.make(cipher, good);
        writeFile(savePath(), damaged);
        stage::LogCapture log;
        launch();
        // The notice is expected even where the values survive: one unreadable entry or unknown
        // key is enough. Taking it clears it, so the second call answers false.
        EXPECT_TRUE(store->takeValuesResetNotice()) << damage.what;
        EXPECT_FALSE(store->takeValuesResetNotice()) << damage.what << ": the user is told once";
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
        // The good document has no losses, so this is a real change and brings about the first
        // write.
        ux::set<data::LossesInfo>(2u);
        store->waitForWrites();
        EXPECT_EQ(readFile(keptCopy(1)), damaged) << damage.what;
        EXPECT_TRUE(log.contains("is kept as")) << damage.what;
        const json now = fileDocument();
        EXPECT_EQ(now.at("7"), "2") << damage.what;
        // The new file is written from the values that were read, not patched from the damaged
        // one: the difficulty is in it only if it could be read.
        EXPECT_EQ(now.contains("16"), damage.valuesSurvive) << damage.what;
        for (const auto& [key, value] : now.items()) {
            EXPECT_TRUE(value.is_string()) << damage.what << " " << key;
        }
        // By now the current file is a good one, so a further write must not move anything aside.
        ux::set<data::LossesInfo>(3u);
        store->waitForWrites();
        EXPECT_FALSE(std::filesystem::exists(keptCopy(2))) << damage.what;
    }
}

TEST_F(DamagedFileTest, AtMostThreeDamagedCopiesAreKeptTheNewestFirst) {
    for (int launchNumber = 1; launchNumber <= 5; ++launchNumber) {
        // Overwrites the good file that the round before left behind, so each launch meets new
        // damage. Every new copy takes place 1 and pushes the others back; after five rounds 5, 4
        // and 3 remain, and the two oldest are gone.
        writeFile(savePath(), "damaged " + std::to_string(launchNumber));
        launch();
        ux::set<data::WinsInfo>(1u);
        store->waitForWrites();
    }
    EXPECT_EQ(readFile(keptCopy(1)), "damaged 5");
    EXPECT_EQ(readFile(keptCopy(2)), "damaged 4");
    EXPECT_EQ(readFile(keptCopy(3)), "damaged 3");
    EXPECT_FALSE(std::filesystem::exists(keptCopy(4)));
}

TEST_F(DamagedFileTest, AGoodFileIsNeverMovedAside) {
    writeFile(savePath(), scramble(goodDocument().dump()));
    launch();
    EXPECT_FALSE(store->takeValuesResetNotice());
    // Wins go from 7 to 8, which forces a replacement of the file, the moment at which a damaged
    // one would be put aside.
    ux::set<data::WinsInfo>(8u);
    store->waitForWrites();
    EXPECT_FALSE(std::filesystem::exists(keptCopy(1)));
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u);
}

// The file before the last replacement stays beside the current one: a
// damaged current file costs its own change and nothing more, and the user
// has nothing to be told.
TEST_F(DamagedFileTest, ADamagedFileFallsBackToTheOneBeforeItLosingOnlyItsOwnChange) {
    for (const Damage& damage : damages()) {
        startAfresh();
        ux::set<data::DifficultyInfo>(1u);
        ux::set<data::WinsInfo>(7u);
        ux::set<data::MoneyInfo>(12345, 0u);
        // Several changes can share one replacement. Waiting here puts these three into a file of
        // their own, which becomes the previous one when the losses are written. Otherwise all
        // four might land together and there would be no earlier file to fall back on.
        store->waitForWrites();
        ux::set<data::LossesInfo>(2u); // the last change
        // The flag of the row plays no part in this test: with a good previous file at hand, even
        // a single bad entry makes the launch read that file instead.
        writeFile(savePath(), damage.make(cipher, savedBytes()));
        stage::LogCapture log;
        launch();
        EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u) << damage.what;
        EXPECT_EQ(ux::get<data::WinsInfo>(), 7u) << damage.what;
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 12345) << damage.what;
        EXPECT_EQ(ux::get<data::LossesInfo>(), 0u) << damage.what;
        EXPECT_FALSE(store->takeValuesResetNotice()) << damage.what;
        EXPECT_TRUE(log.contains("the previous save file is read instead")) << damage.what;
        // The fallback must also leave a store that can write: the damaged file goes aside, and
        // the next launch finds the new losses beside the recovered wins.
        ux::set<data::LossesInfo>(5u);
        store->waitForWrites();
        EXPECT_TRUE(std::filesystem::exists(keptCopy(1))) << damage.what;
        launch();
        EXPECT_EQ(ux::get<data::LossesInfo>(), 5u) << damage.what;
        EXPECT_EQ(ux::get<data::WinsInfo>(), 7u) << damage.what;
    }
}

// With neither file readable, the previous one's readable values count too.
TEST_F(DamagedFileTest, WithBothFilesDamagedTheValuesReadAsDefaultsAndTheUserIsTold) {
    writeFile(savePath(), "damaged");
    writeFile(previousPath(), "damaged too");
    launch();
    EXPECT_TRUE(store->takeValuesResetNotice());
    EXPECT_EQ(ux::get<data::WinsInfo>(), 0u);

    json partly = goodDocument();
    partly["2"] = 7; // not a text
    writeFile(savePath(), "damaged");
    writeFile(previousPath(), scramble(partly.dump()));
    // One bad value makes the previous file damaged as well, so the user is told. Its readable
    // entries are used all the same, which gives 7 wins and not 0.
    launch();
    EXPECT_TRUE(store->takeValuesResetNotice());
    EXPECT_EQ(ux::get<data::WinsInfo>(), 7u) << "what the previous file holds readably";
    EXPECT_EQ(ux::get<data::CardBackStyleInfo>(), 0u);
}

// An editor's line end after the text is no damage.
TEST_F(DamagedFileTest, TrailingWhitespaceIsNoDamage) {
    for (const std::string& key : {gametest::testSaveKey, std::string()}) {
        cipher.setKeys("", "", key);
        for (const std::string tail : {"\n", "\r\n", " \t\n\n"}) {
            startAfresh();
            writeFile(savePath(), scramble(goodDocument().dump()) + tail);
            stage::LogCapture log;
            launch();
            EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u) << key.empty() << " " << tail.size();
            EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 12345) << key.empty() << " " << tail.size();
            EXPECT_FALSE(store->takeValuesResetNotice());
            // The message is built only when the check fails, that is, when there is at least one
            // line, so front() is never called on an empty list.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            ux::set<data::WinsInfo>(8u);
            store->waitForWrites();
            EXPECT_FALSE(std::filesystem::exists(keptCopy(1)));
        }
    }
}

// Whatever lies at the save path, the launch neither blocks nor throws: it
// starts on defaults, logs what it found, tells the user, and the first
// write moves the thing aside as it is.
TEST_F(DamagedFileTest, WhateverLiesAtTheSavePathTheAppStartsOnDefaults) {
    namespace fs = std::filesystem;
    const auto link = [](const std::string& target) {
        // The target is captured by value: the parameter refers to a temporary string made from
        // the literal, which is gone by the time the returned function runs.
        return [target](const std::string& path) {
            fs::create_symlink(target, path);
        };
    };
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool isDamage; // false: it reads as no file
    } cases[] = {
        {"an empty folder", [](const std::string& path) { fs::create_directories(path); }, true},
        {"a folder with files in it",
         [](const std::string& path) { writeFile(path + "/inside/notes", "notes"); }, true},
        {"a FIFO with no writer",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
        {"a link to an endless device", link("/dev/zero"), true},
        {"a link to a folder", link("/tmp"), true},
        {"a file too large for a save file",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "{";
             // One byte over the limit, the smallest size that must be refused. The stream above
             // is a temporary and has closed the file by the end of its statement.
             fs::resize_file(path, kartoval::SaveFile::MaxBytes + 1); // sparse: cheap
         },
         true},
        {"a file whose read fails", link("/proc/self/mem"), true},
        {"a link to nothing", link("/nonexistent/thirteen-save"), false},
    };
    for (const auto& c : cases) {
        startAfresh();
        c.make(savePath());
        // symlink_status looks at the link itself and not at its target, so the check on the kept
        // copy below shows that the link was moved, not what it points to.
        const fs::file_type kind = fs::symlink_status(savePath()).type();
        stage::LogCapture log;
        // That this call returns at all is part of the test: an ordinary open of the FIFO would
        // wait for a writer, and reading /dev/zero to its end would never finish.
        launch();
        EXPECT_EQ(ux::get<data::DifficultyInfo>(), 3u) << c.what;
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 50000) << c.what;
        EXPECT_EQ(store->takeValuesResetNotice(), c.isDamage) << c.what;
        EXPECT_EQ(log.contains("Preferences: the save file"), c.isDamage) << c.what;
        ux::set<data::WinsInfo>(4u);
        EXPECT_TRUE(store->waitForWrites()) << c.what;
        if (c.isDamage) {
            EXPECT_EQ(fs::symlink_status(keptCopy(1)).type(), kind) << c.what;
        }
        // Holds for the link to nothing as well: the write replaces the link with a regular file
        // and does not go through it to the target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(savePath()))) << c.what;
        launch();
        EXPECT_EQ(ux::get<data::WinsInfo>(), 4u) << c.what;
        EXPECT_FALSE(store->takeValuesResetNotice()) << c.what;
    }
}

// What a player's file holds; the two files differ in every value but the
// settings.
json playedDocument(long long chips, unsigned int wins) {
    // For 12345 chips and 7 wins this gives 9 under "7", 21 under "15" and 6172 and 4115 for the
    // other seats. For 23456 and 8 it gives 10, 24, 11728 and 7818. Only the user's balance
    // carries a tag.
    const std::string amount = std::to_string(chips);
    return json{{"0", "3"},
                {"6", std::to_string(wins)},
                {"7", std::to_string(wins + 2)},
                {"10", "0"},
                {"14", "1"},
                {"15", std::to_string(wins * 3)},
                {"16", "2"},
                {"18", "4"},
                {"19___0", amount + "_" + kartoval::Preferences::makeMoneyTag(amount)},
                {"19___1", std::to_string(chips / 2)},
                {"19___2", std::to_string(chips / 3)},
                {"20", "1"}};
}

// One damaged byte anywhere in the current file resets nothing: the launch
// reads the current file (where the byte changed one value, or moved one
// value to a key the file did not hold: two values) or the previous one.
TEST_F(DamagedFileTest, OneDamagedByteResetsNothing) {
    using Values = std::vector<std::string>;
    // Nine stored texts and three balances, in a fixed order, so two readings can be compared
    // place by place.
    const auto readValues = [] {
        Values values;
        for (unsigned int id : {0u, 6u, 7u, 10u, 14u, 15u, 16u, 18u, 20u}) {
            std::string text;
            ux::detail::get0(id, "", text);
            values.push_back(text);
        }
        for (unsigned int seat = 0; seat < 3; ++seat) {
            values.push_back(std::to_string(ux::get<data::MoneyInfo>(seat)));
        }
        return values;
    };
    const auto differences = [](const Values& one, const Values& other) {
        int count = 0;
        for (std::size_t i = 0; i < one.size(); ++i) {
            count += one[i] != other[i] ? 1 : 0;
        }
        return count;
    };
    for (const std::string& key : {gametest::testSaveKey, std::string()}) {
        cipher.setKeys("", "", key);
        // Scrambled after setKeys, since scramble uses the key the cipher holds at that moment.
        const std::string previous = scramble(playedDocument(12345, 7).dump());
        const std::string current = scramble(playedDocument(23456, 8).dump());
        startAfresh();
        writeFile(savePath(), previous);
        launch();
        const Values previousValues = readValues();
        writeFile(savePath(), current);
        launch();
        const Values currentValues = readValues();
        // Three counters and three balances differ. The gap gives the limit of two below its
        // force: a reading that close to the current file cannot be the previous one, and a larger
        // mix of both files fails.
        ASSERT_EQ(differences(previousValues, currentValues), 6); // the counters and balances
        stage::LogCapture quiet;
        for (std::size_t at = 0; at < current.size(); ++at) {
            // The low bit turns a digit into its neighbour, '6' into '7', so the text may still
            // look well formed. Bit 0x40 turns the same '6' into 'v', which is no digit.
            for (const char flip : {'\x01', '\x40'}) {
                std::string damaged = current;
                damaged[at] = static_cast<char>(damaged[at] ^ flip);
                // New files: one truncated in place is flushed to disk on close.
                std::filesystem::remove(savePath());
                std::filesystem::remove(previousPath());
                writeFile(savePath(), damaged);
                writeFile(previousPath(), previous);
                launch();
                const Values read = readValues();
                const std::string where = std::to_string(at) + (key.empty() ? " plain" : "");
                EXPECT_FALSE(store->takeValuesResetNotice()) << where;
                EXPECT_TRUE(read == previousValues || differences(read, currentValues) <= 2)
                    << where;
                // The check above allows two differing values, so a reset of the user's balance
                // alone would pass it. This line rules that out, as 50000 is the default and
                // stands in neither file.
                EXPECT_NE(ux::get<data::MoneyInfo>(0u), 50000) << where;
            }
        }
    }
}

} // namespace
