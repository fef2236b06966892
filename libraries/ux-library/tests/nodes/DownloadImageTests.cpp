/*
 * Feeds made-up HTTP responses to the handling of downloaded images and checks the texture passed
 * to the callback, the texture cache and the log. No request goes out: the one call to
 * downloadImage finds its texture already cached. The callback's result is read after the
 * main-thread queue has been run, and the cache is shared between tests, so each test removes its
 * entry at the end.
 */
#include "UXDownloadImage.h"

#include "render/SceneFixture.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/network/HttpRequest.h"
#include "stage/render/Image.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Used both as the address and as the cache key, so delivery, lookup and clean-up must all use
// this one.
constexpr const char* Url = "https://pictures.example/notice.png";

// The bytes of a 4 x 2 PNG picture.
std::string pngBody() {
    std::vector<uint8_t> pixels(4 * 2 * 4, 200);
    stage::RefPtr<stage::Image> image = stage::create<stage::Image>();
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 4, 2));
    const std::vector<uint8_t> png = image->encodePng();
    return std::string(png.begin(), png.end());
}

stage::HttpResponse answer(long status, std::string body) {
    stage::HttpResponse response;
    // Status 204 counts as succeeded here, so that case tests a stricter check than this flag.
    response.succeeded = status >= 200 && status < 300;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

// Answers handed to the download's answer handling, as the HTTP client
// would deliver them on the main thread.
class DownloadImageTest : public stagetest::SceneTest {
protected:
    // A texture left in the cache would break the later tests that expect a null lookup for this
    // key.
    void TearDown() override {
        stage::TextureCache::getInstance().removeTextureForKey(Url);
        SceneTest::TearDown();
    }

    // What the function got: nothing yet, null or a texture.
    std::optional<stage::Texture*> deliver(const stage::HttpResponse& response) {
        std::optional<stage::Texture*> received;
        ux::detail::acceptDownloadedImage(response, Url,
                                          [&](stage::Texture* texture) { received = texture; });
        // Runs whatever was queued while received still exists, since the callback writes to it by
        // reference.
        stage::MainThreadQueue::getInstance().runPending();
        return received;
    }
};

TEST_F(DownloadImageTest, APictureIsCachedUnderItsUrlAndAnsweredAtOnceLater) {
    const auto received = deliver(answer(200, pngBody()));
    ASSERT_TRUE(received.has_value());
    ASSERT_NE(*received, nullptr);
    EXPECT_EQ(stage::TextureCache::getInstance().getTextureForKey(Url), *received);

    stage::Texture* again = nullptr;
    // The queue is not run after this call, so a value in again proves the callback ran inside it.
    ux::downloadImage(Url, [&](stage::Texture* texture) { again = texture; });
    EXPECT_EQ(again, *received) << "answered before returning";
}

TEST_F(DownloadImageTest, BadAnswersGiveNullAndCacheNothing) {
    const std::string png = pngBody();
    // Each row spoils one thing. The 204 row carries a valid picture, so its status alone must
    // reject it; the short one stops after two bytes of the PNG signature; the truncated one
    // starts correctly but holds half the data.
    const struct {
        const char* what;
        stage::HttpResponse response;
    } cases[] = {
        {"not found", answer(404, "")},
        {"no answer", answer(0, "")},
        {"another success code", answer(204, png)},
        {"too short", answer(200, "\x89P")},
        {"a GIF", answer(200, "GIF89a" + std::string(40, '\0'))},
        {"not a picture", answer(200, "<html>busy</html>")},
        {"a truncated picture", answer(200, png.substr(0, png.size() / 2))},
    };
    for (const auto& each : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot satisfy the log
        // check below.
        stage::LogCapture log;
        const auto received = deliver(each.response);
        // Separates a callback that got null from one that never ran, and guards the dereference
        // that follows.
        ASSERT_TRUE(received.has_value()) << each.what;
        EXPECT_EQ(*received, nullptr) << each.what;
        EXPECT_EQ(stage::TextureCache::getInstance().getTextureForKey(Url), nullptr) << each.what;
        EXPECT_FALSE(log.lines().empty()) << each.what;
    }
}

TEST_F(DownloadImageTest, AnAnswerWithoutAFunctionLeavesNothingBehind) {
    // The picture is valid, so the missing function is the only reason to cache nothing. The queue
    // is counted before anything could drain it.
    ux::detail::acceptDownloadedImage(answer(200, pngBody()), Url, nullptr);
    EXPECT_EQ(stage::MainThreadQueue::getInstance().pendingCount(), 0u);
    EXPECT_EQ(stage::TextureCache::getInstance().getTextureForKey(Url), nullptr);
}

} // namespace
