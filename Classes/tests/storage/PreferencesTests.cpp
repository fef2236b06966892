/*
 * Checks the preference store through typed reads and writes, raw calls by id, and the bytes of
 * the save file. Each test starts with a store over an empty folder, and launch() replaces that
 * store, so values read after it come from disk. Writes land later than the call that makes them,
 * which is why the tests look at the file through helpers that wait first. Tests of damaged
 * content write the file themselves and then call launch(), so that the store meets the text as a
 * new start would.
 */
#include "PreferencesFixture.h"
#include "stage/base/Log.h"
#include "stage/platform/UserDefaults.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using gametest::PreferencesTest;
using nlohmann::json;
namespace data = kartoval::data;

// Cuts to whole seconds, so two calls within one second are equal and comparisons must allow
// equality.
long long secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Asks by number and gets the text before any conversion to a type, so a test can tell a "0"
// answer from a typed fallback. The lookup must succeed even when nothing is stored.
std::string readRaw(unsigned int dataId, const std::string& key = "") {
    std::string text;
    EXPECT_TRUE(ux::detail::get0(dataId, key, text)) << dataId;
    return text;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values other than EOF, hence the step through unsigned
        // char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool isLowerHex(const std::string& text) {
    // A text without characters passes too, so callers check the length separately.
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(PreferencesTest, FirstLaunchReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(ux::get<data::BackgroundInfo>(), 2u);
    EXPECT_TRUE(ux::get<data::ShowCardCountsInfo>());
    EXPECT_TRUE(ux::get<data::SoundEffectsInfo>());
    EXPECT_TRUE(ux::get<data::MusicInfo>());
    EXPECT_TRUE(ux::get<data::DailyRewardReadyInfo>());
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 3u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 50000);
    EXPECT_EQ(ux::get<data::MoneyInfo>(2u), 0); // seats 1 to 3 before their first write
    EXPECT_EQ(ux::get<data::SavedScoreGameInfo>(), "");
    EXPECT_EQ(ux::get<data::RatedVersionInfo>(), "");
    EXPECT_EQ(ux::get<data::SavedCountCardGameInfo>(), "");
    // The clock is read before and after the two time defaults, so the bounds hold even when the
    // second changes in between.
    const long long before = secondsNow();
    const long long rated = ux::get<data::RatingReferenceTimeInfo>();
    const long long claimed = ux::get<data::LastDailyRewardTimeInfo>();
    EXPECT_GE(rated, before);
    EXPECT_LE(rated, secondsNow());
    EXPECT_GE(claimed, before);
    EXPECT_LE(claimed, secondsNow());
    EXPECT_GE(std::stoll(readRaw(32)), before);
    EXPECT_GE(std::stoll(readRaw(34)), before);
    for (unsigned int id : {1u, 2u, 6u, 7u, 8u, 9u, 11u, 12u, 14u, 15u, 18u, 20u, 22u, 24u, 26u, 27u,
                            28u, 29u, 30u, 31u, 36u, 38u}) {
        EXPECT_EQ(readRaw(id), "0") << id;
    }
    // Reading defaults must not create a file; the first real write below does.
    EXPECT_FALSE(saveFileExists());
    ux::set<data::LaunchesInfo>(1u);
    EXPECT_TRUE(saveFileExists());
}

TEST_F(PreferencesTest, TheUserBalanceIsTaggedAndReadsBackAfterALaunch) {
    ux::set<data::MoneyInfo>(12345, 0u);
    const std::string stored = fileDocument().at("19___0").get<std::string>();
    // "12345" has 5 characters, then come the underscore and a tag of 40 hex digits, 46 in all.
    // This is an ASSERT because the substr calls below throw on a text shorter than 6.
    ASSERT_EQ(stored.size(), 5u + 1 + 40);
    EXPECT_EQ(stored.substr(0, 6), "12345_");
    EXPECT_TRUE(isLowerHex(stored.substr(6)));
    EXPECT_EQ(stored.substr(6), kartoval::Preferences::makeMoneyTag("12345"));
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 12345);
    launch();
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 12345);
    // 12345 - 20000 = -7655: a balance may go below zero and still reads back, not as the first
    // balance.
    ux::getAndSet<data::MoneyInfo>([](long long& chips) { chips -= 20000; }, 0u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), -7655);

    // The computer seats' balances are plain.
    ux::set<data::MoneyInfo>(777, 2u);
    EXPECT_EQ(fileDocument().at("19___2"), "777");
    EXPECT_EQ(ux::get<data::MoneyInfo>(2u), 777);
}

// Expected from an independent model of MT19937 and the shuffle.
TEST(MoneyTagShuffle, IsTheSameWithEveryStandardLibrary) {
    // The standard fixes the numbers this engine yields for a seed, but not how std::shuffle uses
    // them. The literal results below therefore pin the store's own shuffle.
    std::mt19937 generator(5489);
    std::string first = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string second = "ABCDEFGHIJ";
    kartoval::Preferences::shuffleSalt(first, generator);
    // Runs on from where the first shuffle left the generator, so its result also pins how many
    // numbers that shuffle drew.
    kartoval::Preferences::shuffleSalt(second, generator);
    EXPECT_EQ(first, "ifcy8qs4kvdgw7er6bn2alx5pjzot31m90hu");
    EXPECT_EQ(second, "BHDGIACJEF");
    const std::string tag = kartoval::Preferences::makeMoneyTag("1000");
    EXPECT_EQ(tag, kartoval::Preferences::makeMoneyTag("1000"));
    EXPECT_NE(tag, kartoval::Preferences::makeMoneyTag("1001"));
}

TEST_F(PreferencesTest, AHandEditedBalanceReadsAsTheFirstBalanceUntilItIsWritten) {
    const std::string tag = kartoval::Preferences::makeMoneyTag("12345");
    std::string flippedTag = tag;
    // Whatever digit stands here, it changes to another lower-case hex digit, so the tag stays
    // well formed and only its value is wrong.
    flippedTag[7] = flippedTag[7] == 'a' ? 'b' : 'a';
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"a digit of the amount changed", "92345_" + tag},
        {"the tag changed", "12345_" + flippedTag},
        {"the tag in upper case", "12345_" + upperCase(tag)},
        {"no underscore", "12345"},
        {"nothing after the underscore", "12345_"},
        {"a tag that is not a text", ""},
    };
    for (const auto& c : cases) {
        // Difficulty 1 differs from its default of 3, which shows that a rejected balance does not
        // cost the rest of the document.
        json document{{"16", "1"}};
        // The last case stores the JSON number 12345, a value that is not a string at all.
        document["19___0"] = c.stored.empty() ? json(12345) : json(c.stored);
        writeSaveText(document.dump());
        launch();
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 50000) << c.what;
        EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u) << c.what;
    }
    // The stored text stays until the balance is written again.
    writeSaveText(json{{"19___0", "92345_" + tag}}.dump());
    launch();
    // Each write puts out the whole document, so writing another value shows whether the rejected
    // text is carried along.
    ux::set<data::WinsInfo>(1u);
    EXPECT_EQ(fileDocument().at("19___0"), "92345_" + tag);
    ux::set<data::MoneyInfo>(60000, 0u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 60000);
}

TEST_F(PreferencesTest, DeveloperModeLivesInMemoryOnly) {
    ux::set<data::DeveloperModeInfo>(true);
    EXPECT_TRUE(ux::get<data::DeveloperModeInfo>());
    EXPECT_FALSE(saveFileExists());
    // This write does make a file, so the missing key "12" below says something about the document
    // and not just about an absent file.
    ux::set<data::WinsInfo>(3u);
    EXPECT_FALSE(fileDocument().contains("12"));
    launch();
    EXPECT_FALSE(ux::get<data::DeveloperModeInfo>());
}

TEST_F(PreferencesTest, RefusedIdsAreLoggedAndNeverStored) {
    ux::set<data::WinsInfo>(3u);
    // One accepted write comes first so that there are bytes to compare with at the end.
    const std::string before = savedBytes();
    for (unsigned int id : {13u, 25u, 33u, 39u, 1000u}) {
        // A new capture for each id, so a message about an earlier id cannot satisfy the checks.
        stage::LogCapture log;
        ux::detail::set0(id, "", "5");
        EXPECT_TRUE(log.contains("function:onSaving")) << id;
        // A refused load must leave the caller's text alone as well as return false.
        std::string text = "untouched";
        EXPECT_FALSE(store->onLoading(id, "", text)) << id;
        EXPECT_EQ(text, "untouched");
        EXPECT_TRUE(log.contains("function:onLoading")) << id;
    }
    EXPECT_EQ(savedBytes(), before);
}

TEST_F(PreferencesTest, EveryWriteHoldsTheWholeDocumentInByteOrder) {
    ux::set<data::DifficultyInfo>(1u);
    ux::set<data::CardBackStyleInfo>(1u);
    ux::set<data::MusicInfo>(false);
    ux::set<data::BackgroundInfo>(4u);
    ux::set<data::MoneyInfo>(10, 3u);
    // Keys sort as texts, not numbers: "10", "16" and "19___3" come before "2". The order of the
    // writes above does not show, and false is stored as "0".
    EXPECT_EQ(fileText(), R"({"0":"4","10":"0","16":"1","19___3":"10","2":"1"})");
    // The file is the scrambled text: two lower-case hex digits per byte.
    const std::string raw = savedBytes();
    EXPECT_EQ(raw.size(), 2 * fileText().size());
    EXPECT_TRUE(isLowerHex(raw));
}

TEST_F(PreferencesTest, StoredTextsThatDoNotReadAsTheirTypeAnswerTheDefault) {
    writeSaveText(json{{"0", "blue"},
                       {"6", "-4"},
                       {"7", "99999999999"},
                       {"8", 12},
                       {"16", " 4 rounds"},
                       {"26", "-30"},
                       {"38", ""},
                       {"15", "7"}}
                      .dump());
    launch();
    // The capture starts after launch(), so the messages it finds come from the reads, not from
    // loading the file.
    stage::LogCapture log;
    EXPECT_EQ(ux::get<data::BackgroundInfo>(), 2u);
    EXPECT_EQ(ux::get<data::WinsInfo>(), 0u);
    // 99999999999 is more than an unsigned 32-bit number holds (4294967295); the answer is the
    // default, not a cut-off value.
    EXPECT_EQ(ux::get<data::LossesInfo>(), 0u);
    EXPECT_EQ(ux::get<data::TwosChoppedInfo>(), 0u);
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 4u); // the text reads as its leading number
    // The minus sign is valid here because this value is signed, while "-4" for the unsigned wins
    // gives 0.
    EXPECT_EQ(ux::get<data::BestPointsInfo>(), -30);
    EXPECT_EQ(ux::get<data::DealsStartedInfo>(), 0);
    EXPECT_EQ(ux::get<data::LaunchesInfo>(), 7u);
    EXPECT_TRUE(log.contains("Preferences: the stored value '0'"));
}

TEST_F(PreferencesTest, IndicesAreClampedToTheirRanges) {
    writeSaveText(
        json{{"18", "40"}, {"11", "6"}, {"1", "2"}, {"2", "4294967295"}, {"16", "9"}}.dump());
    launch();
    stage::LogCapture log;
    EXPECT_EQ(ux::get<data::ChosenTableInfo>(), 11u);
    EXPECT_EQ(ux::get<data::AvatarInfo>(), 5u);
    EXPECT_EQ(ux::get<data::CardFrontStyleInfo>(), 1u);
    // The stored 4294967295 would be -1 as a signed 32-bit number; it must clamp to the top index
    // 1, not to 0.
    EXPECT_EQ(ux::get<data::CardBackStyleInfo>(), 1u);
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 9u); // not an index
    EXPECT_TRUE(log.contains("'18' is out of range"));
    EXPECT_TRUE(log.contains("'11' is out of range"));
}

TEST_F(PreferencesTest, ARemovalDeletesFromTheSaveDocument) {
    // The same key in the platform's defaults must survive, as removal works on the save document
    // alone.
    stage::UserDefaults::getInstance().setString("16", "kept");
    ux::set<data::DifficultyInfo>(1u);
    ux::set<data::WinsInfo>(2u);
    ux::detail::remove0(data::Difficulty, "");
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 3u);
    EXPECT_EQ(fileText(), R"({"6":"2"})");
    EXPECT_EQ(stage::UserDefaults::getInstance().getString("16"), "kept");
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedAndTheValuesStayInMemory) {
    // A plain file where a folder is needed makes every write below it fail, whatever rights the
    // tests run with.
    writeFile(root + "not-a-folder", "x");
    files().setWritablePath(root + "not-a-folder/inside");
    launch();
    stage::LogCapture log;
    ux::set<data::WinsInfo>(5u);
    EXPECT_FALSE(store->waitForWrites());
    EXPECT_TRUE(log.contains("the save file could not be written"));
    EXPECT_EQ(ux::get<data::WinsInfo>(), 5u);
    // A further write after the failure must keep the earlier value as well as its own.
    ux::set<data::LossesInfo>(6u);
    EXPECT_EQ(ux::get<data::WinsInfo>(), 5u);
    EXPECT_EQ(ux::get<data::LossesInfo>(), 6u);
}

TEST_F(PreferencesTest, ABatchReplacesTheFileOnceWhenItCloses) {
    ux::set<data::WinsInfo>(1u);
    const std::string before = savedBytes();
    {
        kartoval::Preferences::Batch move(*store);
        ux::set<data::WinsInfo>(2u);
        {
            kartoval::Preferences::Batch inner(*store);
            ux::set<data::MoneyInfo>(100, 1u);
        }
        ux::set<data::MoneyInfo>(900, 0u);
        // The inner batch has closed by now, yet only the outermost one hands over a text.
        // savedBytes() waits first, so a write made too early would show here.
        EXPECT_EQ(savedBytes(), before); // nothing on disk yet
        EXPECT_EQ(ux::get<data::WinsInfo>(), 2u);
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 900);
    }
    launch();
    EXPECT_EQ(ux::get<data::WinsInfo>(), 2u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(1u), 100);
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 900);
    { kartoval::Preferences::Batch nothing(*store); }
    EXPECT_EQ(ux::get<data::WinsInfo>(), 2u);
}

TEST_F(PreferencesTest, ASecondInitializeIsRefused) {
    stage::LogCapture log;
    // The refused call must leave the running store usable, which the write and read below
    // confirm.
    store->initialize();
    EXPECT_TRUE(log.contains("function:initialize"));
    ux::set<data::WinsInfo>(1u);
    EXPECT_EQ(ux::get<data::WinsInfo>(), 1u);
}

TEST_F(PreferencesTest, WithoutASaveKeyTheTextIsStoredAsItIs) {
    cipher.setKeys("", "", "");
    launch();
    ux::set<data::WinsInfo>(4u);
    EXPECT_EQ(savedBytes(), R"({"6":"4"})");
}

} // namespace
