/*
 * Answers a request for a picture from the texture cache if its URL is a key there, and otherwise
 * sends an HTTP request. A downloaded answer is decoded first, then handed to the main-thread
 * queue, where the texture is made and cached before the callback gets it. A cache hit therefore
 * calls back before downloadImage returns, a download only once the queue runs.
 */
#include "UXDownloadImage.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/network/HttpClient.h"
#include "stage/render/Image.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"

namespace ux {

namespace {

constexpr long StatusOk = 200;

bool isGif(const std::string& body) {
    return body.size() >= 3 && body.compare(0, 3, "GIF") == 0;
}

// The decoded picture of an answer, or null (logged) when there is none.
stage::RefPtr<stage::Image> decodeAnswer(const stage::HttpResponse& response) {
    // A body under three bytes counts as a failure even with status 200.
    if (!response.succeeded || response.statusCode != StatusOk || response.body.size() < 3) {
        stage::logAt(stage::LogLevel::Warning, "download of an image failed (status %ld): %s",
                     response.statusCode, response.errorText.c_str());
        return nullptr;
    }
    // Tested before decoding, so a GIF gives null whatever the decoder could make of it.
    if (isGif(response.body)) {
        stage::logAt(stage::LogLevel::Warning, "downloaded image is a GIF, which is not shown");
        return nullptr;
    }
    stage::RefPtr<stage::Image> image = stage::create<stage::Image>();
    if (!image || !image->initWithImageData(
                      reinterpret_cast<const uint8_t*>(response.body.data()),
                      response.body.size())) {
        stage::logAt(stage::LogLevel::Warning,
                     "downloaded image does not decode (%zu bytes); nothing is cached",
                     response.body.size());
        return nullptr;
    }
    return image;
}

} // namespace

void detail::acceptDownloadedImage(const stage::HttpResponse& response, const std::string& url,
                                   const TextureCallback& function) {
    if (!function) {
        return;
    }
    stage::RefPtr<stage::Image> image = decodeAnswer(response);
    // The closure keeps its own copies of the function and URL and a reference to the image,
    // because the response may be gone when it runs. A null image is posted too, so that a failed
    // download still calls back.
    stage::MainThreadQueue::getInstance().post([function, url, image] {
        stage::Texture* texture =
            image ? stage::TextureCache::getInstance().addImage(image.get(), url) : nullptr;
        function(texture);
    });
}

void downloadImage(const std::string& url, TextureCallback function) {
    downloadImage(url, std::move(function), stage::HttpClient::getInstance());
}

void downloadImage(const std::string& url, TextureCallback function, stage::HttpClient& client) {
    if (stage::Texture* cached = stage::TextureCache::getInstance().getTextureForKey(url)) {
        if (function) {
            function(cached);
        }
        return;
    }
    stage::HttpRequest request;
    request.url = url;
    client.send(std::move(request),
                [url, function = std::move(function)](const stage::HttpResponse& response) {
                    detail::acceptDownloadedImage(response, url, function);
                });
}

} // namespace ux
