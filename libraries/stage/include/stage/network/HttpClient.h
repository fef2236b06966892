#pragma once

#include "stage/network/HttpRequest.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace stage {

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{30'000};
    // The whole exchange, redirects included.
    std::chrono::milliseconds totalTimeout{60'000};
    // A larger body fails the request.
    size_t maxBodyBytes = 8u << 20;
};

// Sends requests on a worker thread of its own (through libcurl) and
// delivers each response on the main thread, through MainThreadQueue, exactly
// once. `send` may be called from any thread.
//
// Destroying the client abandons what is still in flight: those callbacks
// never run. Responses already posted still arrive.
class HttpClient {
public:
    // The process-wide client, with the default limits.
    static HttpClient& getInstance();

    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, HttpCallback callback);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace stage
