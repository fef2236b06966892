// The identity the app reports, the verify request it builds, and the
// answers it takes: the examples of the service's answer, their edge cases,
// and hostile answers (wrong kinds, huge texts, too many entries).

#include "ConfigFixture.h"
#include "UXMd5.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using configtest::ConfigTest;
using kartoval::AppEvent;

// The query's keys and values in order, split at '&' and '='.
std::vector<std::pair<std::string, std::string>> queryOf(const std::string& url) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Without a '?' find() gives npos, and npos + 1 wraps to 0, so the whole text would be split
    // as if it were a query.
    std::string query = url.substr(url.find('?') + 1);
    size_t start = 0;
    // The comparison is <= so that an empty last piece still counts: "a=1&" gives two pairs, and
    // an empty query gives one empty pair. The loop ends because end is never past query.size(),
    // which leaves start one beyond it after the last piece.
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        // A piece without '=' comes back with its whole text as both key and value, through the
        // same wrap of npos + 1. Values are not decoded here, so the tests compare them in their
        // percent-encoded form.
        pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

// The details matter to the tests that read it: promotion 7 stands before 5 to show the order of
// the stored list, BonusAdd has a fraction to show how it becomes a whole number, and the event
// has no BundleId to show the default.
const char* const FullAnswer = R"({
  "Code": 1, "Message": "Hello", "Url": "https://example.com/news",
  "Info": {
    "VersionCode": "1.1", "MustUpdate": true, "UpdateUrl": "https://example.com/store",
    "Events": [
      {"ID": 3, "Link": "https://example.com/e3", "Title": "Tet", "Content": "Bonus days",
       "BonusAdd": 2.9, "BonusMulti": 1.5, "EventType": 2,
       "ImgUrls": ["https://img.example/a.png", "https://img.example/b.jpg"]}
    ],
    "Promotes": [
      {"ID": 7, "Link": "https://example.com/p7", "BundleId": "com.example.brex",
       "ImgUrls": ["https://img.example/p.png"]},
      {"ID": 5, "Link": "https://example.com/p5"}
    ]
  }
})";

TEST_F(ConfigTest, IdentityComesFromTheBuildAndTheActivity) {
    EXPECT_FALSE(config().getPartner().empty());
    EXPECT_EQ(config().getVersionCode(), "1.0");
    EXPECT_EQ(config().getBundleId(), "com.zimtel.fenmarsh");
    EXPECT_EQ(config().getBuildCode(), "1");
    EXPECT_EQ(config().getUDID(), "desktop");
    EXPECT_EQ(config().getDeviceName(), "Desktop");
    EXPECT_EQ(config().getDesignResolution(), stage::Size(480, 320));
    EXPECT_EQ(config().getScreenSize(), 2);
    EXPECT_EQ(config().getResourcesPackage(), kartoval::ResourcesPackage::Iphonehd);
}

TEST_F(ConfigTest, AMissingActivityMethodReadsAsEmpty) {
    stage::DesktopConfiguration bare;
    // Clearing the map takes away the texts a default configuration brings, so the Java side has
    // no answer for these methods. Each getter then gives an empty text, and the log names the
    // method that was asked for.
    bare.activityTexts.clear();
    installJavaSide(bare);
    stage::LogCapture log;
    EXPECT_EQ(config().getBundleId(), "");
    EXPECT_EQ(config().getUDID(), "");
    EXPECT_TRUE(log.contains("getUDID"));
}

TEST_F(ConfigTest, TheVerifyQueryHoldsTheElevenKeysInOrder) {
    // With the clock fixed, tick is a known text and the code computed from the fields can be
    // compared exactly. The fixture resets the service afterwards, so the clock does not reach the
    // next test.
    service().setClock([] { return 1700000000123456ull; });
    const auto fields = service().collectFields();
    EXPECT_EQ(fields.tick, "1700000000123456");
    EXPECT_EQ(fields.dname, "");
    EXPECT_EQ(fields.store, "android");
    const std::string url = service().verifyUrl(fields);
    EXPECT_EQ(url.rfind("http://", 0), 0u);
    EXPECT_NE(url.find("/vrox/verify?partner="), std::string::npos);
    std::vector<std::string> keys;
    for (const auto& [key, value] : queryOf(url)) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"partner", "bundleid", "store", "vcode", "cer", "bversion",
                                        "bcode", "did", "dname", "lang", "tick"}));
    const auto query = queryOf(url);
    // The indices follow the key list above: 1 is bundleid, 4 is cer, 8 is dname and 10 is tick. A
    // key added or moved in the query shifts them.
    EXPECT_EQ(query[1].second, "com.zimtel.fenmarsh");
    EXPECT_EQ(query[8].second, "");
    EXPECT_EQ(query[10].second, "1700000000123456");
    EXPECT_EQ(query[4].second, kartoval::WebService::defaultRequestCode(fields));
}

TEST_F(ConfigTest, QueryValuesLoseBlanksAndArePercentEncoded) {
    stage::DesktopConfiguration odd;
    // The blank is dropped, '&', '=', '#' and '/' become %26, %3D, %23 and %2F, and the two UTF-8
    // bytes of "é" become %C3%A9. Were '&' and '=' left as they are, this id would add a second
    // tick to the query, which the count of eleven pairs would show.
    odd.activityTexts["getUDID"] = "a b&tick=0#x/é";
    odd.activityTexts["getDeviceName"] = "My Phone";
    installJavaSide(odd);
    const std::string url = service().verifyUrl(service().collectFields());
    EXPECT_EQ(url.find(' '), std::string::npos);
    const auto query = queryOf(url);
    ASSERT_EQ(query.size(), 11u);
    EXPECT_EQ(query[7], (std::pair<std::string, std::string>{"did", "ab%26tick%3D0%23x%2F%C3%A9"}));
    EXPECT_EQ(query[8].second, "");
    // The device name with its blank is only in the INFO header.
    EXPECT_EQ(url.find("My"), std::string::npos);
    EXPECT_EQ(service().headerLines().front(), "INFO: My Phone|a b&tick=0#x/é");
}

TEST_F(ConfigTest, TheRequestCodeIsPluggable) {
    // The function set here receives the collected fields, and its result becomes the fifth value
    // of the query, cer. Setting nullptr brings the default formula back instead of leaving the
    // value empty.
    service().setRequestCode([](const kartoval::WebService::RequestFields& fields) {
        return "code-" + std::to_string(fields.partner.size());
    });
    const auto fields = service().collectFields();
    EXPECT_EQ(queryOf(service().verifyUrl(fields))[4].second,
              "code-" + std::to_string(fields.partner.size()));
    service().setRequestCode(nullptr);
    EXPECT_EQ(queryOf(service().verifyUrl(fields))[4].second,
              kartoval::WebService::defaultRequestCode(fields));
}

TEST_F(ConfigTest, TheDefaultRequestCodeFollowsItsFormula) {
    kartoval::WebService::RequestFields fields;
    fields.partner = "abc";    // 3
    fields.bundleid = "com.x"; // 5
    fields.vcode = "1.0";      // 3
    fields.bcode = "12";       // 2
    fields.did = "dev";        // 3
    fields.bversion = "1.0.0"; // 5
    fields.lang = "vi";        // 2
    fields.tick = "1700000000123456";
    const unsigned long long tick = 1700000000123456ull;
    // The three numbers are joined as text, not added. For this tick, tick % 97 is 3, so the first
    // is 8 * 4 = 32; 1700000000 % 1000 is 0, so the second is 8; the last is 49 + 456 = 505. The
    // code is therefore "328505".
    const std::string expected = std::to_string(8 * (tick % 97 + 1)) +
                                 std::to_string(8 + (tick / 1000000) % 1000) +
                                 std::to_string(7 * 7 + tick % 1000);
    EXPECT_EQ(kartoval::WebService::defaultRequestCode(fields), expected);
}

TEST_F(ConfigTest, TheInfoHeaderCarriesNoControlCharacters) {
    stage::DesktopConfiguration hostile;
    hostile.activityTexts["getDeviceName"] = "Phone\r\nX-Injected: 1\t\x7f";
    hostile.activityTexts["getUDID"] = "id\n\x01";
    installJavaSide(hostile);
    const auto headers = service().headerLines();
    ASSERT_EQ(headers.size(), 2u);
    // Control characters are removed, not replaced by a blank, so "Phone" and "X-Injected" run
    // together. With the line break gone, the rest of the device name stays inside the INFO value
    // and cannot start a header line of its own.
    EXPECT_EQ(headers[0], "INFO: PhoneX-Injected: 1|id");
    EXPECT_EQ(headers[1], "Content-Type: application/json; charset=utf-8");
}

TEST_F(ConfigTest, TheFullAnswerFillsStatusNoticeVersionAndBothLists) {
    ASSERT_TRUE(config().onUpdate(FullAnswer));
    EXPECT_EQ(config().getApiStatusCode(), 1);
    EXPECT_EQ(config().getApiMessage(), "Hello");
    EXPECT_EQ(config().getApiUrl(), "https://example.com/news");
    const kartoval::AppVersion version = config().getAppVersion();
    EXPECT_EQ(version.versionCode, "1.1");
    EXPECT_TRUE(version.mustUpdate);
    EXPECT_EQ(version.updateUrl, "https://example.com/store");
    ASSERT_EQ(version.events.size(), 1u);
    const AppEvent& event = version.events.at(3);
    EXPECT_EQ(event.id, 3);
    EXPECT_EQ(event.link, "https://example.com/e3");
    EXPECT_EQ(event.title, "Tet");
    EXPECT_EQ(event.content, "Bonus days");
    // 2.9 is read as a whole number by dropping the fraction, not by rounding to 3.
    EXPECT_EQ(event.bonusAdd, 2);
    EXPECT_FLOAT_EQ(event.bonusMulti, 1.5f);
    EXPECT_EQ(event.eventType, 2);
    EXPECT_EQ(event.bundleId, "");
    EXPECT_EQ(event.images.size(), 2u);
    ASSERT_EQ(version.promotes.size(), 2u);
    // The lists are keyed and ordered by ID, so 5 comes first although the answer names 7 before
    // it.
    EXPECT_EQ(version.promotes.begin()->first, 5);
    EXPECT_EQ(version.promotes.at(7).bundleId, "com.example.brex");
}

TEST_F(ConfigTest, ACodeAloneSetsTheStatusAndKeepsTheVersionBlock) {
    ASSERT_TRUE(config().onUpdate(FullAnswer));
    // An answer needs no more than a Code to be taken. Message and Url belong to the status and
    // are emptied when absent, while the version block is replaced only when the answer brings an
    // Info.
    ASSERT_TRUE(config().onUpdate(R"({"Code": 0})"));
    EXPECT_EQ(config().getApiStatusCode(), 0);
    EXPECT_EQ(config().getApiMessage(), "");
    EXPECT_EQ(config().getApiUrl(), "");
    EXPECT_EQ(config().getAppVersion().versionCode, "1.1");
    EXPECT_EQ(config().getAppVersion().promotes.size(), 2u);
}

TEST_F(ConfigTest, AnEntryWithoutBonusMultiAndItsPicturesCachedAsPng) {
    ASSERT_TRUE(config().onUpdate(R"({"Code": 1, "Info": {"Events": [
        {"ID": 3, "ImgUrls": ["https://img.example/a.png", "https://img.example/b.jpg"]}]}})"));
    const auto events = config().getAppVersion().events;
    ASSERT_EQ(events.size(), 1u);
    const AppEvent& event = events.at(3);
    EXPECT_EQ(event.bonusMulti, 0.0f);
    ASSERT_EQ(event.images.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string path = event.getImgPath(i);
        EXPECT_EQ(path.substr(path.size() - 4), ".png") << path;
        EXPECT_EQ(path.rfind(files().getWritablePath(), 0), 0u);
    }
    EXPECT_EQ(event.getImgPath(2), "");
    EXPECT_EQ(kartoval::imageCachePath("https://x.example/abc"), // holds '.'
              files().getWritablePath() + ux::generateMd5("https://x.example/abc") + ".png");
    EXPECT_EQ(kartoval::imageCachePath("HTTP://A/B"),
              files().getWritablePath() + ux::generateMd5("HTTP://A/B") + ".jpg");
}

TEST_F(ConfigTest, OfTwoEntriesWithOneIdTheLaterStays) {
    ASSERT_TRUE(config().onUpdate(R"({"Code": 1, "Info": {"Promotes": [
        {"ID": 4, "Title": "first"}, {"ID": 4, "Title": "second"}]}})"));
    const auto promotes = config().getAppVersion().promotes;
    ASSERT_EQ(promotes.size(), 1u);
    EXPECT_EQ(promotes.at(4).title, "second");
}

TEST_F(ConfigTest, AnEntryWhosePicturesAreCachedIsReadyAtOnce) {
    const std::string a = "https://img.example/a.png";
    const std::string b = "https://img.example/b.png";
    writeFile(kartoval::imageCachePath(a), configtest::pngBytes());
    // A JPEG under a ".png" name: pictures are known by their bytes.
    writeFile(kartoval::imageCachePath(b), configtest::jpegBytes());
    ASSERT_TRUE(config().onUpdate(R"({"Code": 1, "Info": {"Events": [{"ID": 1, "ImgUrls": [")" + a +
                                  "\", \"" + b + R"("]}, {"ID": 2, "ImgUrls": [")" + a +
                                  R"(", "https://img.example/missing.png"]}]}})"));
    auto events = config().getAppVersion().events;
    // The flag is already set before iSReadyForShow() is called, so the cache was looked at while
    // the answer was taken. Event 2 shares this picture but lacks its second one, and one missing
    // picture keeps an entry from being ready.
    EXPECT_TRUE(events.at(1).images.at(a));
    EXPECT_TRUE(events.at(1).iSReadyForShow());
    EXPECT_FALSE(events.at(2).iSReadyForShow());
    EXPECT_TRUE(events.at(2).images.at(a));
    EXPECT_TRUE(AppEvent{}.iSReadyForShow());
}

TEST_F(ConfigTest, AFileThatIsNoPictureDoesNotCountAsCached) {
    const std::string url = "https://img.example/a.png";
    writeFile(kartoval::imageCachePath(url), "<html>not found</html>");
    AppEvent event;
    event.images[url] = false;
    EXPECT_FALSE(event.iSReadyForShow());
    EXPECT_FALSE(event.images.at(url));
}

// Only pictures of the size the screens show count: a larger one (cached
// before downloads were shrunk) is fetched again.
TEST_F(ConfigTest, ACachedPictureCountsOnlyWithinTheSizeTheScreensShow) {
    const int side = kartoval::RemotePictureSide;
    // Width and height are each held to the limit, so one pixel too many on one side is enough to
    // refuse a picture. The eight signature bytes alone say nothing about a size, so they do not
    // count either.
    const struct {
        const char* name;
        std::string bytes;
        bool cached;
    } rows[] = {
        {"PNG of the largest size", configtest::pngBytes(side, side), true},
        {"wide PNG", configtest::pngBytes(side + 1, 10), false},
        {"tall PNG", configtest::pngBytes(10, 4000), false},
        {"small JPEG", configtest::jpegBytes(side, 40), true},
        {"large JPEG", configtest::jpegBytes(side * 4, side * 4), false},
        {"PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string url = "https://img.example/" + std::string(row.name) + ".png";
        writeFile(kartoval::imageCachePath(url), row.bytes);
        AppEvent event;
        // The flag starts as false, yet a fitting file makes the entry ready: iSReadyForShow()
        // looks at the cache again and does not rely on the flag alone.
        event.images[url] = false;
        EXPECT_EQ(event.iSReadyForShow(), row.cached);
    }
}

// Answers that are no configuration change nothing, whatever came before.
TEST_F(ConfigTest, AnswersThatAreNoConfigurationChangeNothing) {
    ASSERT_TRUE(config().onUpdate(FullAnswer));
    // The number tells whether an answer was taken even where the values would look the same, so
    // it must not move during the refusals below.
    const unsigned taken = config().getAnswerNumber();
    // The brackets balance and a Code is present, so this is well-formed JSON; it is the depth of
    // the nesting that has it refused.
    const std::string deep =
        "{\"Code\": 5, \"Info\": " + std::string(10000, '[') + std::string(10000, ']') + "}";
    const std::string refused[] = {"",
                                   "5",
                                   "[1, 2]",
                                   "{}",
                                   "not json",
                                   R"({"Code": 5, "Mess)",
                                   R"({"Message": "no code"})",
                                   deep,
                                   "\"text\"",
                                   "null"};
    stage::LogCapture log;
    for (const std::string& body : refused) {
        EXPECT_FALSE(config().onUpdate(body)) << body.substr(0, 40);
    }
    EXPECT_EQ(config().getAnswerNumber(), taken);
    EXPECT_EQ(config().getApiStatusCode(), 1);
    EXPECT_EQ(config().getApiMessage(), "Hello");
    EXPECT_EQ(config().getAppVersion().versionCode, "1.1");
    EXPECT_EQ(config().getAppVersion().events.size(), 1u);
    EXPECT_TRUE(log.contains("nothing changes"));
}

TEST_F(ConfigTest, MembersOfTheWrongKindReadAsDefaults) {
    // Numbers and texts are converted into each other: "7" is read as 7, and 42 as "42". A list or
    // an object in place of a single value gives the default. Entries of Promotes that are no
    // objects are skipped, and an Events that is no list gives no entries.
    ASSERT_TRUE(config().onUpdate(R"({"Code": "7", "Message": {"a": 1}, "Url": [1],
        "Info": {"VersionCode": [], "MustUpdate": {"x": true}, "UpdateUrl": 42,
                 "Events": {"ID": 1},
                 "Promotes": [1, "a", null, {"ID": "4", "ImgUrls": "https://x/a.png",
                              "Title": 12, "BonusAdd": "3", "BonusMulti": [2]}]}})"));
    EXPECT_EQ(config().getApiStatusCode(), 7); // a number written as text
    EXPECT_EQ(config().getApiMessage(), "");
    EXPECT_EQ(config().getApiUrl(), "");
    const auto version = config().getAppVersion();
    EXPECT_EQ(version.versionCode, "");
    EXPECT_FALSE(version.mustUpdate);
    EXPECT_EQ(version.updateUrl, "42");
    EXPECT_TRUE(version.events.empty());
    ASSERT_EQ(version.promotes.size(), 1u);
    const AppEvent& entry = version.promotes.at(4);
    EXPECT_TRUE(entry.images.empty());
    EXPECT_EQ(entry.title, "12");
    EXPECT_EQ(entry.bonusAdd, 3);
    EXPECT_EQ(entry.bonusMulti, 0.0f);
}

TEST_F(ConfigTest, HugeTextsAreCutAndHugeListsBounded) {
    using kartoval::Config;
    // "é" is two bytes: a cut at an odd length would split one.
    std::string message;
    // This makes twice MaxTextBytes bytes. The "x" put in front of it later moves each "é" to an
    // odd offset, so that a cut at an even limit falls in the middle of one; the text must then
    // end one byte earlier.
    for (size_t i = 0; i < Config::MaxTextBytes; ++i) {
        message += "é";
    }
    // The address in front adds 20 bytes, so the link is just over the limit. A link that is too
    // long is dropped whole, unlike the message, since a shortened address would be a different
    // one.
    const std::string longLink = "https://example.com/" + std::string(Config::MaxLinkBytes, 'a');
    std::string events;
    // The 100 entries and 20 pictures must stay above MaxEntries and MaxImages. If either bound is
    // raised past them, nothing is left out and the exact sizes checked below no longer hold.
    for (int id = 0; id < 100; ++id) {
        events +=
            (id ? "," : "") + std::string("{\"ID\": ") + std::to_string(id) + ", \"ImgUrls\": [";
        for (int i = 0; i < 20; ++i) {
            events += (i ? ",\"" : "\"") + std::string("https://img.example/") +
                      std::to_string(id) + "-" + std::to_string(i) + ".png\"";
        }
        events += "]}";
    }
    stage::LogCapture log;
    ASSERT_TRUE(config().onUpdate("{\"Code\": -1, \"Message\": \"x" + message + "\", \"Url\": \"" +
                                  longLink + "\", \"Info\": {\"Events\": [" + events + "]}}"));
    const std::string kept = config().getApiMessage();
    EXPECT_LE(kept.size(), Config::MaxTextBytes);
    EXPECT_GE(kept.size(), Config::MaxTextBytes - 1);
    EXPECT_EQ(kept.substr(0, 3), "x\xc3\xa9");
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xc3); // no half character at the end
    EXPECT_EQ(config().getApiUrl(), "");
    const auto version = config().getAppVersion();
    EXPECT_EQ(version.events.size(), Config::MaxEntries);
    for (const auto& [id, event] : version.events) {
        EXPECT_EQ(event.images.size(), Config::MaxImages) << id;
    }
    EXPECT_TRUE(log.contains("left out"));
}

} // namespace
