#pragma once

// Pictures from the web (the remote announcements' images), kept in the
// texture cache under their URL so that a second request answers at once.
// Main thread only; the answer comes through the main-thread queue.

#include <functional>
#include <string>

namespace stage {
class HttpClient;
class Texture;
struct HttpResponse;
} // namespace stage

namespace ux {

using TextureCallback = std::function<void(stage::Texture*)>;

// Gives `function` the texture for `url`: at once from the texture cache, or
// after a download. A failed download, a status other than 200, a GIF body
// and a body that does not decode as a picture give null, and nothing is
// cached. Without a function an answer is dropped.
void downloadImage(const std::string& url, TextureCallback function);
void downloadImage(const std::string& url, TextureCallback function, stage::HttpClient& client);

namespace detail {
// What the download does with an answer: decodes the picture, then queues on
// the main-thread queue its caching and the call of `function`.
void acceptDownloadedImage(const stage::HttpResponse& response, const std::string& url,
                           const TextureCallback& function);
} // namespace detail

} // namespace ux
