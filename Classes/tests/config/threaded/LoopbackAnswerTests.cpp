// The remote configuration against a real HTTP server on 127.0.0.1, started
// and stopped by each test: the request as it arrives, good, broken and
// hostile answers, and the pictures of the entries. Answers arrive through
// the HTTP client's worker thread and the main-thread queue, as in the app.

#include "../ConfigFixture.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/network/HttpClient.h"
#include "stage/scene/Director.h"
#include "stagetest/LoopbackServer.h"
#include "stagetest/MainThreadWait.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using stagetest::HttpReply;

constexpr uint64_t Tick = 1700000000123456ull;

using stagetest::pumpUntil;

HttpReply reply(int status, std::string body) {
    HttpReply answer;
    answer.status = status;
    answer.reason = status == 200 ? "OK" : "Other";
    answer.body = std::move(body);
    return answer;
}

class LoopbackConfig : public configtest::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        service().setServiceBase("http://127.0.0.1:" + std::to_string(server.port()));
        service().setClock([] { return Tick; });
        service().setHttpClient(&client);
        listeners.push_back(dispatcher().addCustomEventListener(
            kartoval::WebService::ConfigDoneEvent, [this](stage::EventCustom*) { ++configDone; }));
        for (const char* name : {kartoval::WebService::EventImageDoneEvent,
                                 kartoval::WebService::PromoteImageDoneEvent}) {
            listeners.push_back(
                dispatcher().addCustomEventListener(name, [this, name](stage::EventCustom* event) {
                    imagesDone.emplace_back(name, *static_cast<int*>(event->getUserData()));
                }));
        }
    }

    void TearDown() override {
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
        const std::string url = service().verifyUrl(service().collectFields());
        return url.substr(url.find("/vrox/"));
    }

    // Sends the verify request answered with `answer` and waits for it.
    void verifyAnswered(HttpReply answer) {
        server.route(verifyPath(), std::move(answer));
        bool answered = false;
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
        ASSERT_TRUE(pumpUntil([&] { return !service().isDownloading(cachePath); }));
    }

    std::vector<std::string> writableFiles() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(root + "writable")) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }

    stagetest::LoopbackServer server;
    stage::HttpClient client;
    std::vector<stage::EventListener*> listeners;
    int configDone = 0;
    std::vector<std::pair<std::string, int>> imagesDone;
};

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
    HttpReply truncatedStream = reply(200, "");
    truncatedStream.raw = "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n"
                          "{\"Code\": -1, \"Message\": \"cut";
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
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ(configDone, 0);
    EXPECT_EQ(config().getApiStatusCode(), 0);
}

TEST_F(LoopbackConfig, WrongKindsAndHugeTextsAreTakenAsDefaultsAndCut) {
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
    EXPECT_EQ(version.promotes.at(0).link, "5");
}

TEST_F(LoopbackConfig, APictureIsStoredWholeAndAnnounced) {
    const std::string png = configtest::pngBytes();
    server.route("/e.png", reply(200, png));
    server.route("/p.jpg", reply(200, configtest::jpegBytes()));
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
    EXPECT_TRUE(entry.iSReadyForShow());
    EXPECT_EQ(imagesDone.size(), 1u);
}

TEST_F(LoopbackConfig, ADownloadUnderWayIsNotAskedForTwice) {
    HttpReply held;
    held.hold = true;
    server.route("/slow.png", held);
    const std::string url = server.url("/slow.png");
    const std::string path = kartoval::imageCachePath(url);
    service().downloadImg(url, 1, path, true);
    service().downloadImg(url, 1, path, true);
    EXPECT_TRUE(service().isDownloading(path));
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() >= 1; }));
    stage::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
