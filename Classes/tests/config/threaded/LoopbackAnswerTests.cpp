// The remote configuration against a real HTTP server on 127.0.0.1, started
// and stopped by each test: the request as it arrives, good, broken and
// hostile answers, and the pictures of the entries. Answers arrive through
// the HTTP client's worker thread and the main-thread queue, as in the app.

#include "../ConfigFixture.h"
#include "config/RemoteLinks.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/network/HttpClient.h"
#include "stage/scene/Director.h"
#include "stagetest/LoopbackServer.h"
#include "stagetest/MainThreadWait.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using stagetest::HttpReply;

// The time must stand still: verifyPath() and the request itself each collect the fields anew, and
// both tick and the code derived from it are part of the path. With a moving clock the route set
// on the server would not match the request that arrives.
constexpr uint64_t Tick = 1700000000123456ull;

using stagetest::pumpUntil;

HttpReply reply(int status, std::string body) {
    HttpReply answer;
    answer.status = status;
    answer.reason = status == 200 ? "OK" : "Other";
    answer.body = std::move(body);
    return answer;
}

HttpReply redirectTo(const std::string& location) {
    HttpReply moved = reply(302, "");
    moved.headers = {"Location: " + location};
    return moved;
}

// The width and height of a stored picture, from its header.
std::pair<int, int> sizeOf(const std::string& bytes) {
    // Only the header is read, so the size is known without decoding the pixels.
    const auto header =
        stage::Image::readHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return {header.width, header.height};
}

// Each test gets its own server and client, with the service pointed at both. The listeners record
// what the service announces, and the helpers set a route, start the request and run the
// main-thread queue until the answer has been handled.
class LoopbackConfig : public configtest::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        service().setServiceBase("http://127.0.0.1:" + std::to_string(server.port()));
        service().setClock([] { return Tick; });
        service().setHttpClient(&client);
        listeners.push_back(dispatcher().addCustomEventListener(
            kartoval::WebService::ConfigDoneEvent, [this](stage::EventCustom*) { ++configDone; }));
        // Both events share one handler; the captured name records which of them came. The user
        // data points to the entry's index, which is copied while the event is being dispatched.
        for (const char* name : {kartoval::WebService::EventImageDoneEvent,
                                 kartoval::WebService::PromoteImageDoneEvent}) {
            listeners.push_back(
                dispatcher().addCustomEventListener(name, [this, name](stage::EventCustom* event) {
                    imagesDone.emplace_back(name, *static_cast<int*>(event->getUserData()));
                }));
        }
    }

    void TearDown() override {
        // The listeners capture this fixture, so they go first. Clearing the queue next drops
        // callbacks that are still waiting, before the base fixture resets the service and the
        // configuration they would work on.
        for (stage::EventListener* listener : listeners) {
            dispatcher().removeEventListener(listener);
        }
        stage::MainThreadQueue::getInstance().clear();
        ConfigTest::TearDown();
    }

    static stage::EventDispatcher& dispatcher() {
        return stage::Director::getInstance().getEventDispatcher();
    }

    // The path the verify request asks for.
    std::string verifyPath() const {
        // The path holds the device id and the bundle id, so a test that wants another device has
        // to install it before asking for this path. The cut at "/vrox/" removes the scheme, host
        // and port, which are not part of a route.
        const std::string url = service().verifyUrl(service().collectFields());
        return url.substr(url.find("/vrox/"));
    }

    // Sends the verify request answered with `answer` and waits for it.
    void verifyAnswered(HttpReply answer) {
        server.route(verifyPath(), std::move(answer));
        bool answered = false;
        // The callback hands the response to onVerify() itself and sets the flag afterwards, so
        // when the wait ends the configuration has been taken or refused and its event has been
        // counted.
        service().getVerify([&](const stage::HttpResponse& response) {
            service().onVerify(response);
            answered = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
    }

    void download(const std::string& path, int index = 3, bool isEvent = true) {
        const std::string url = server.url(path);
        service().downloadImg(url, index, kartoval::imageCachePath(url), isEvent);
        const std::string cachePath = kartoval::imageCachePath(url);
        // The wait is for the end of the download and not for an event, because a picture that is
        // refused announces nothing. It also lets the same URL be asked for again straight
        // afterwards.
        ASSERT_TRUE(pumpUntil([&] { return !service().isDownloading(cachePath); }));
    }

    std::vector<std::string> writableFiles() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(root + "writable")) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }

    // Declared before the client and therefore destroyed after it, so the server is still there
    // while the client shuts down.
    stagetest::LoopbackServer server;
    stage::HttpClient client;
    std::vector<stage::EventListener*> listeners;
    int configDone = 0;
    std::vector<std::pair<std::string, int>> imagesDone;
};

// The text as a JSON string, escapes and all.
std::string JSONUtilsText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 characters are negative and would count as
        // control characters in the comparison below. As unsigned values they are at least 0x80
        // and pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

const char* const GoodAnswer = R"({"Code": 1, "Message": "Hi", "Url": "https://example.com/n",
  "Info": {"VersionCode": "1.2", "MustUpdate": true, "UpdateUrl": "https://example.com/u",
           "Events": [{"ID": 2, "ImgUrls": ["https://img.example/e.png"]}],
           "Promotes": [{"ID": 9, "BundleId": "com.example.brex"}]}})";

TEST_F(LoopbackConfig, TheRequestArrivesWithItsQueryAndHeaders) {
    stage::DesktopConfiguration device;
    device.activityTexts["getDeviceName"] = "Nice Phone\r\nX-Injected: yes";
    device.activityTexts["getUDID"] = "id 42&x";
    installJavaSide(device);
    verifyAnswered(reply(200, GoodAnswer));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The id loses its blank and has its '&' encoded in the query, while the INFO header checked
    // below carries it as it is. The line breaks in the searched header texts make sure that whole
    // lines are matched.
    EXPECT_NE(requests[0].path.find("&did=id42%26x&dname=&lang="), std::string::npos);
    EXPECT_NE(requests[0].path.find("&tick=1700000000123456"), std::string::npos);
    EXPECT_NE(requests[0].head.find("\r\nINFO: Nice PhoneX-Injected: yes|id 42&x\r\n"),
              std::string::npos);
    EXPECT_EQ(requests[0].head.find("\r\nX-Injected"), std::string::npos);
    EXPECT_NE(requests[0].head.find("\r\nContent-Type: application/json; charset=utf-8\r\n"),
              std::string::npos);
}

TEST_F(LoopbackConfig, AGoodAnswerIsTakenAndAnnouncedOnce) {
    verifyAnswered(reply(200, GoodAnswer));
    EXPECT_EQ(configDone, 1);
    EXPECT_EQ(config().getApiStatusCode(), 1);
    EXPECT_EQ(config().getApiMessage(), "Hi");
    EXPECT_EQ(config().getAppVersion().versionCode, "1.2");
    EXPECT_EQ(config().getAppVersion().events.size(), 1u);
}

// Every answer that is no configuration: nothing is announced and the
// configuration taken before stays as it was.
TEST_F(LoopbackConfig, BrokenAndHostileAnswersLeaveTheConfigurationAsItWas) {
    verifyAnswered(reply(200, GoodAnswer));
    ASSERT_EQ(configDone, 1);
    // The raw reply promises 400 bytes of body and closes the connection after a few, so the loss
    // can be noticed from the length as well as from the broken JSON.
    HttpReply truncatedStream = reply(200, "");
    truncatedStream.raw = "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n"
                          "{\"Code\": -1, \"Message\": \"cut";
    // Where a body holds a Code it is -1, so an answer taken by mistake would show in place of the
    // 1 from the good answer. The 404 body is a complete configuration, which means its status
    // alone must have it refused.
    const struct {
        const char* name;
        HttpReply answer;
    } cases[] = {
        {"404 page with a configuration", reply(404, R"({"Code": -1, "Message": "gone"})")},
        {"500 page", reply(500, "<html>Internal Server Error</html>")},
        {"empty body", reply(200, "")},
        {"204 no content", reply(204, "")},
        {"truncated JSON", reply(200, R"({"Code": -1, "Message": "cut", "Info": {"Vers)")},
        {"body cut by the connection", truncatedStream},
        {"10,000-deep nesting", reply(200, "{\"Code\": -1, \"Info\": " + std::string(10000, '[') +
                                               std::string(10000, ']') + "}")},
        {"deep object nesting", reply(200,
                                      [] {
                                          std::string text;
                                          for (int i = 0; i < 10000; ++i) {
                                              text += "{\"a\":";
                                          }
                                          return "{\"Code\": -1, \"x\": " + text + "1" +
                                                 std::string(10000, '}') + "}";
                                      }())},
        {"not an object", reply(200, "[{\"Code\": -1}]")},
        {"no code", reply(200, R"({"Message": "no code"})")},
        {"HTML", reply(200, "<!doctype html><p>captive portal</p>")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        verifyAnswered(answer);
        EXPECT_EQ(configDone, 1);
        EXPECT_EQ(config().getApiStatusCode(), 1);
        EXPECT_EQ(config().getApiMessage(), "Hi");
        EXPECT_EQ(config().getAppVersion().versionCode, "1.2");
        EXPECT_TRUE(config().getAppVersion().mustUpdate);
    }
}

TEST_F(LoopbackConfig, NoServerMeansNoConfiguration) {
    stagetest::RefusingPort refusing;
    const std::string base = refusing.url();
    service().setServiceBase(base.substr(0, base.find('/', 7)));
    bool answered = false;
    service().getVerify([&](const stage::HttpResponse& response) {
        service().onVerify(response);
        answered = true;
    });
    // A refused connection still calls the callback, with a response that did not succeed, so the
    // wait ends. onVerify() then announces nothing and the status stays at the 0 it was reset to.
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ(configDone, 0);
    EXPECT_EQ(config().getApiStatusCode(), 0);
}

TEST_F(LoopbackConfig, WrongKindsAndHugeTextsAreTakenAsDefaultsAndCut) {
    // One mebibyte of single-byte characters: the message can be cut at exactly MaxTextBytes, as
    // no character is split there, while the link of the same length is dropped.
    const std::string huge(1 << 20, 'x');
    verifyAnswered(reply(200, R"({"Code": [1], "Message": ")" + huge + R"(", "Url": ")" + huge +
                                  R"(", "Info": {"VersionCode": {}, "MustUpdate": "1",
                                  "Events": "none", "Promotes": [{"ID": {}, "Link": 5}]}})"));
    EXPECT_EQ(configDone, 1);
    EXPECT_EQ(config().getApiStatusCode(), 0);
    EXPECT_EQ(config().getApiMessage().size(), kartoval::Config::MaxTextBytes);
    EXPECT_EQ(config().getApiUrl(), "");
    const auto version = config().getAppVersion();
    EXPECT_EQ(version.versionCode, "");
    EXPECT_TRUE(version.mustUpdate); // "1" is true by the engine value's rules
    EXPECT_TRUE(version.events.empty());
    ASSERT_EQ(version.promotes.size(), 1u);
    // The ID is an object and reads as 0, but the entry is still kept, under the key 0. Its
    // numeric Link becomes the text "5".
    EXPECT_EQ(version.promotes.at(0).link, "5");
}

TEST_F(LoopbackConfig, APictureIsStoredWholeAndAnnounced) {
    const std::string png = configtest::pngBytes();
    server.route("/e.png", reply(200, png));
    server.route("/p.jpg", reply(200, configtest::jpegBytes()));
    // The last argument chooses the event that is announced, and the index travels along unchanged
    // as its user data.
    download("/e.png", 3, true);
    download("/p.jpg", 8, false);
    EXPECT_EQ(imagesDone,
              (std::vector<std::pair<std::string, int>>{{"download_event_image_done", 3},
                                                        {"download_promote_image_done", 8}}));
    const std::string path = kartoval::imageCachePath(server.url("/e.png"));
    EXPECT_EQ(files().getStringFromFile(path), png);
    // Both under ".png" (the URLs hold a '.'), one of them a JPEG.
    EXPECT_TRUE(kartoval::looksLikeCachedPicture(kartoval::imageCachePath(server.url("/p.jpg"))));
    EXPECT_EQ(writableFiles().size(), 2u); // no temporary file is left
}

TEST_F(LoopbackConfig, WhatIsNoWholePictureIsNotStoredAndIsFetchedAgainLater) {
    const std::string png = configtest::pngBytes();
    std::string tooLarge = configtest::pngBytes();
    // The header's width and height say 9000 x 9000, past the decoder's bounds.
    const unsigned char side[] = {0, 0, 0x23, 0x28};
    tooLarge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    tooLarge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    HttpReply cutByConnection;
    cutByConnection.raw = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                          "\r\nConnection: close\r\n\r\n" + png.substr(0, png.size() / 2);
    const struct {
        const char* name;
        HttpReply answer;
    } cases[] = {
        {"not a picture", reply(200, "<html>this is not a picture</html>")},
        {"a GIF", reply(200, "GIF89a\x01\x00\x01\x00")},
        {"truncated picture", reply(200, png.substr(0, png.size() - 20))},
        {"cut by the connection", cutByConnection},
        {"too large", reply(200, tooLarge)},
        {"404", reply(404, png)},
        {"500", reply(500, "")},
        {"empty", reply(200, "")},
    };
    const std::string url = server.url("/a.png");
    const std::string path = kartoval::imageCachePath(url);
    // The rows share one URL and so one cache path. Each failed download must therefore leave
    // neither a file nor a mark that it is under way, or the next row would not be fetched at all.
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        server.route("/a.png", answer);
        download("/a.png");
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(writableFiles().empty());
        EXPECT_TRUE(imagesDone.empty());
    }
    kartoval::AppEvent entry;
    entry.images[url] = false;
    EXPECT_FALSE(entry.iSReadyForShow());
    // Once the server has the picture, the next attempt stores it.
    server.route("/a.png", reply(200, png));
    download("/a.png");
    // The entry is the one that was not ready above, and its flag was not touched in between: the
    // stored file alone makes it ready.
    EXPECT_TRUE(entry.iSReadyForShow());
    EXPECT_EQ(imagesDone.size(), 1u);
}

// Wherever a redirect of the service leads, the device's name and id stay
// with the service's host, and an answer from elsewhere is never taken.
TEST_F(LoopbackConfig, TheRequestFollowsNoRedirectToAnotherHost) {
    stage::DesktopConfiguration device;
    device.activityTexts["getDeviceName"] = "Nice Phone";
    device.activityTexts["getUDID"] = "id-42";
    installJavaSide(device);
    stagetest::LoopbackServer elsewhere;
    elsewhere.route("/steal", reply(200, R"({"Code": -1, "Message": "from elsewhere"})"));
    const std::string there = std::to_string(elsewhere.port());
    const std::string here = std::to_string(server.port());
    server.route("/moved", reply(200, R"({"Code": -1, "Message": "moved here"})"));
    // Both servers run on this machine, yet another port or another name already counts as
    // elsewhere. In the row with the '@', what stands before it is only user information, and the
    // host that would be reached is localhost.
    const struct {
        const char* name;
        std::string location;
        bool taken;
    } rows[] = {
        {"another host", "http://localhost:" + there + "/steal", false},
        {"another host without a scheme", "//localhost:" + there + "/steal", false},
        {"this host, another port", "http://127.0.0.1:" + there + "/steal", false},
        {"this host as a user name", "http://127.0.0.1:" + here + "@localhost:" + there + "/steal",
         false},
        {"a path on this host", "/moved", true},
        {"this host by its address", "http://127.0.0.1:" + here + "/moved", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the message taken in one row would still be there in the next and hide
        // whether that row's answer was taken.
        config().resetAnswer();
        const int announced = configDone;
        const size_t before = server.requests().size();
        stage::LogCapture log;
        verifyAnswered(redirectTo(row.location));
        EXPECT_TRUE(elsewhere.requests().empty());
        EXPECT_EQ(configDone - announced, row.taken ? 1 : 0);
        EXPECT_EQ(config().getApiMessage(), row.taken ? "moved here" : "");
        const auto arrived = server.requests();
        // A redirect that is followed shows as two requests on this server, the first one and the
        // one for /moved, and both must carry the INFO line. One that is not followed ends after
        // the first.
        ASSERT_EQ(arrived.size() - before, row.taken ? 2u : 1u);
        for (size_t i = before; i < arrived.size(); ++i) {
            EXPECT_NE(arrived[i].head.find("\r\nINFO: Nice Phone|id-42\r\n"), std::string::npos);
        }
    }
    // A URL of another host, or of another port on this one, handed to
    // callApi gets no INFO line either.
    elsewhere.route("/headers-only", reply(200, "{}"));
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        const size_t before = elsewhere.requests().size();
        bool answered = false;
        service().callApi(
            "http://" + host + ":" + there + "/headers-only",
            [&](const stage::HttpResponse&) { answered = true; }, stage::HttpRequest::Type::Get);
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
        ASSERT_EQ(elsewhere.requests().size(), before + 1);
        EXPECT_EQ(elsewhere.requests().back().head.find("INFO"), std::string::npos);
        EXPECT_NE(elsewhere.requests().back().head.find("Content-Type: application/json"),
                  std::string::npos);
    }
}

// Pictures are kept no larger than the screens show them: shrunk to fit
// (stored as PNG), or as they came when they fit.
TEST_F(LoopbackConfig, PicturesAreStoredNoLargerThanTheScreensShowThem) {
    const int side = kartoval::RemotePictureSide;
    const std::string small = configtest::jpegBytes(120, 60);
    // A picture that is too large is shrunk in proportion: 900 x 300 is three to one, so its
    // height becomes a third of the side, and (side + 1) / 3 gives that rounded to the nearest
    // whole number. The flag asSent says that the stored bytes are exactly the ones sent.
    const struct {
        const char* name;
        std::string bytes;
        std::pair<int, int> stored;
        bool asSent;
    } rows[] = {
        {"2000 x 2000 PNG", configtest::pngBytes(2000, 2000), {side, side}, false},
        {"wide JPEG", configtest::jpegBytes(900, 300), {side, (side + 1) / 3}, false},
        {"PNG that fits", configtest::pngBytes(side, 50), {side, 50}, true},
        {"JPEG that fits", small, {120, 60}, true},
    };
    int picture = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = "/picture" + std::to_string(++picture) + ".png";
        server.route(path, reply(200, row.bytes));
        download(path);
        const std::string stored =
            files().getStringFromFile(kartoval::imageCachePath(server.url(path)));
        EXPECT_EQ(sizeOf(stored), row.stored);
        EXPECT_EQ(stored == row.bytes, row.asSent);
        EXPECT_TRUE(kartoval::looksLikeCachedPicture(kartoval::imageCachePath(server.url(path))));
    }
    EXPECT_EQ(imagesDone.size(), std::size(rows));
}

// Taking a fetched picture only hands it on: it is decoded and stored off
// the main thread, and announced on a later pass of the main-thread queue.
TEST_F(LoopbackConfig, APictureIsDecodedAndStoredOffTheMainThread) {
    const std::string url = server.url("/big.png");
    const std::string path = kartoval::imageCachePath(url);
    // The response is made by hand and given straight to onDownloadImg(), so no request is sent
    // and the URL serves only to name the cache file.
    stage::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body = configtest::pngBytes(1500, 1500);
    service().onDownloadImg(response, 5, path, false);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The announcement goes through the main-thread queue, which runs only while the test pumps
    // it, so nothing can have been recorded yet.
    EXPECT_TRUE(imagesDone.empty());
    ASSERT_TRUE(pumpUntil([&] { return !imagesDone.empty(); }));
    EXPECT_EQ(imagesDone.front(), (std::pair<std::string, int>{"download_promote_image_done", 5}));
    EXPECT_TRUE(kartoval::looksLikeCachedPicture(path));
}

// However many pictures an answer names, a few are fetched at a time: the
// rest wait, so the bodies and pictures held at once stay bounded.
TEST_F(LoopbackConfig, AFewPicturesAreFetchedAtATime) {
    // The number has to be above MaxPictureDownloads, or no picture would have to wait.
    constexpr int pictures = 12;
    const std::string png = configtest::pngBytes(400, 400);
    std::promise<void> open;
    // A shared future lets each handler wait on its own copy of the same gate. Once it is opened
    // it stays open, so the pictures fetched later pass without stopping.
    const std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> serving{0};
    std::atomic<int> mostAtOnce{0};
    std::vector<std::string> paths;
    for (int i = 0; i < pictures; ++i) {
        const std::string path = "/many" + std::to_string(i) + ".png";
        server.route(path, [&, gate](const stagetest::HttpExchange&) {
            const int now = ++serving;
            int most = mostAtOnce;
            // This keeps the highest count across the server's threads. When the exchange fails,
            // most is reloaded with the value now stored: with now at 3 and another thread having
            // just stored 2, the loop tries again, and it ends as soon as the stored value is no
            // smaller.
            while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
            }
            gate.wait();
            --serving;
            return reply(200, png);
        });
        const std::string url = server.url(path);
        paths.push_back(kartoval::imageCachePath(url));
        service().downloadImg(url, i, paths.back(), false);
    }
    EXPECT_EQ(service().picturesInFlight(), kartoval::WebService::MaxPictureDownloads);
    for (const std::string& path : paths) {
        // Pictures that still wait for their turn count as downloading too, so asking for one of
        // them again would not queue it twice.
        EXPECT_TRUE(service().isDownloading(path));
    }
    // The gate opens only after the server has received as many requests as may run at once, so
    // the downloads really overlap when the limit is measured.
    ASSERT_TRUE(pumpUntil(
        [&] { return server.requests().size() >= kartoval::WebService::MaxPictureDownloads; }));
    open.set_value();
    ASSERT_TRUE(pumpUntil([&] {
        EXPECT_LE(service().picturesInFlight(), kartoval::WebService::MaxPictureDownloads);
        return imagesDone.size() == pictures;
    }));
    EXPECT_LE(mostAtOnce, static_cast<int>(kartoval::WebService::MaxPictureDownloads));
    EXPECT_EQ(server.requests().size(), static_cast<size_t>(pictures));
    EXPECT_EQ(service().picturesInFlight(), 0u);
}

// What the answer says is logged escaped: a link or a package name holding
// line breaks or terminal controls cannot write a line of its own.
TEST_F(LoopbackConfig, TextsOfTheAnswerAreLoggedEscaped) {
    // The first two rows would begin a new line in the log, the third would send a command to a
    // terminal, and the last is the UTF-8 form of U+2028, which is escaped byte by byte.
    const struct {
        const char* name;
        std::string text;
        const char* escaped;
    } rows[] = {
        {"line feed", "javascript:x\n[stage error] forged", "javascript:x\\n[stage error] forged"},
        {"carriage return", "x\r\nINFO forged", "x\\r\\nINFO forged"},
        {"terminal control", "x\x1b[2Jcleared", "x\\x1b[2Jcleared"},
        {"line separator", "x\xe2\x80\xa8next", "x\\xe2\\x80\\xa8next"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = JSONUtilsText(row.text);
        verifyAnswered(reply(200, R"({"Code": -1, "Url": )" + text + R"(, "Info": {"Promotes": [
            {"ID": 3, "BundleId": )" + text +
                                      R"(, "Link": )" + text + "}]}}"));
        // The text must come out of the answer unchanged, control characters included. The
        // escaping happens when it is logged, not when it is taken.
        ASSERT_EQ(config().getApiUrl(), row.text);
        stage::LogCapture log;
        EXPECT_FALSE(kartoval::openRemoteLink(config().getApiUrl()));
        EXPECT_FALSE(kartoval::openPromotion(3));
        EXPECT_FALSE(kartoval::openPromotedApp(row.text));
        EXPECT_TRUE(log.contains(row.escaped));
        for (const std::string& line : log.lines()) {
            for (const char c : line) {
                // Each character of a logged line must be printable ASCII, from 0x20 to 0x7e, so
                // an escape missed anywhere in the message is noticed, not just in the expected
                // part.
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 &&
                            static_cast<unsigned char>(c) < 0x7f)
                    << line;
            }
        }
    }
}

TEST_F(LoopbackConfig, ADownloadUnderWayIsNotAskedForTwice) {
    HttpReply held;
    // The server keeps this reply back, so the first download is still under way when the second
    // call asks for the same cache path.
    held.hold = true;
    server.route("/slow.png", held);
    const std::string url = server.url("/slow.png");
    const std::string path = kartoval::imageCachePath(url);
    service().downloadImg(url, 1, path, true);
    service().downloadImg(url, 1, path, true);
    EXPECT_TRUE(service().isDownloading(path));
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() >= 1; }));
    // Running the queue once more gives work the second call may have queued the chance to run
    // before the requests are counted.
    stage::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
