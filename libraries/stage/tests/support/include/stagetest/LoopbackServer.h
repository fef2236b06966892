#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stagetest {

// What a client sent: the request line's method and path, the whole head
// (request line and header lines, up to the blank line) and the body
// (as long as its Content-Length says).
struct HttpExchange {
    std::string method;
    std::string path;
    std::string head;
    std::string body;
};

// What the server answers. By default "HTTP/1.1 <status> <reason>" with the
// extra header lines, "Connection: close", a Content-Length and the body.
struct HttpReply {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headers; // "Name: value", without line ends
    std::string body;
    bool withLength = true; // false: the body ends when the server closes
    bool hold = false;      // answer nothing; keep the connection until the client leaves
    std::string raw;        // when set, sent exactly as it is instead (broken answers)
};

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per
// connection, for any suite whose code calls out over HTTP. Start one per
// test, script it with `route`, point the code under test at `url(path)`,
// then read what arrived with `requests`. Every wait is bounded (30 s), so a
// broken client never hangs a suite.
//
// Routes it starts with (a route set later under the same path replaces it):
//   /ok            200 "hello"
//   /binary        200, the 256 byte values in order
//   /headers       200, the request's head as the body
//   /echo          200, the request's body as the body
//   /missing       404 "no such page"
//   /slow          never answers; holds the connection until the client leaves
//   /big           200 with Content-Length: 4096
//   /big-unsized   200 with 4096 bytes and no length, ended by closing
//   /to-file       302 to a file: URL
// Any other path: 400 with no body.
class LoopbackServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers requests for `path` (the request target as sent, query
    // included) with the handler, on the connection's thread. Safe while the
    // server runs.
    void route(const std::string& path, Handler handler);
    void route(const std::string& path, HttpReply reply);

    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // The requests received so far, in the order they arrived.
    std::vector<HttpExchange> requests() const;
    // Their heads alone.
    std::vector<std::string> heads() const;

private:
    void acceptLoop();
    void serve(int socket);
    Handler handlerFor(const std::string& path) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<HttpExchange> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, and
// held for the object's life so nobody else takes it.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string url() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace stagetest
