/*
 * Runs a small HTTP server on the loopback interface for client tests. One thread accepts
 * connections and gives each its own thread, which reads one request, records it, answers it from
 * the route table and closes the socket. Routes and recorded requests are shared between these
 * threads and the test, so both are used under one mutex. Waiting is done in short polls that look
 * at a stop flag, which lets the destructor join all threads soon. A second class holds a port on
 * which connections are refused.
 */
#include "stagetest/LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stagetest {
namespace {

// Every wait is bounded, so a broken client can never hang the suite.
constexpr auto longestHold = std::chrono::seconds(30);
// Reading stops once more than this has arrived without the end of a head.
constexpr size_t longestHead = 65536;
// 16 << 20 is 16,777,216 bytes. A larger announced length is cut to this, so the server does not
// try to collect more.
constexpr size_t longestBody = 16 << 20;

// Binds to port 0, which lets the system pick a free port, and reads the chosen one back with
// getsockname. Suites running side by side therefore do not fight over a number. The socket is not
// listening yet; that is left to the caller.
int boundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::abort();
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Also true when the other side has closed, in which case the recv that follows returns 0. A
// timeout and a poll error both give false.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, milliseconds) > 0;
}

void sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only a part, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error return, where SIGPIPE would end the whole test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

std::string serialised(const HttpReply& reply) {
    // A raw reply goes out byte for byte, so a test can send something that is not proper HTTP.
    if (!reply.raw.empty()) {
        return reply.raw;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const std::string& line : reply.headers) {
        head += line + "\r\n";
    }
    head += "Connection: close\r\n";
    // Without the length, the client can tell the end of the body only by the connection closing.
    if (reply.withLength) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    return head + "\r\n" + reply.body;
}

// The value of Content-Length in a head, 0 when there is none.
size_t contentLength(const std::string& head) {
    // Starting at the first line break skips the request line. On the empty last line `end` equals
    // `start`, so line + 2 reaches the head's size and the loop ends.
    size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        const std::string text = head.substr(start, end - start);
        // "content-length:" has 15 characters, so a longer text has at least one character after
        // the colon. strtoull skips the space before the number.
        if (text.size() > 15 && strncasecmp(text.c_str(), "content-length:", 15) == 0) {
            return std::strtoull(text.c_str() + 15, nullptr, 10);
        }
        line = end;
    }
    return 0;
}

HttpReply text(int status, const std::string& reason, const std::string& body) {
    HttpReply reply;
    reply.status = status;
    reply.reason = reason;
    reply.body = body;
    return reply;
}

} // namespace

LoopbackServer::LoopbackServer() {
    // All 256 byte values, with zero and line breaks among them, to show whether a client keeps a
    // body unchanged.
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    route("/ok", text(200, "OK", "hello"));
    route("/binary", text(200, "OK", bytes));
    route("/headers", [](const HttpExchange& request) { return text(200, "OK", request.head); });
    route("/echo", [](const HttpExchange& request) { return text(200, "OK", request.body); });
    route("/missing", text(404, "Not Found", "no such page"));
    HttpReply slow;
    slow.hold = true;
    route("/slow", slow);
    route("/big", text(200, "OK", std::string(4096, 'x')));
    // The same body as /big, so the two routes differ only in the missing length.
    HttpReply unsized = text(200, "OK", std::string(4096, 'x'));
    unsized.withLength = false;
    route("/big-unsized", unsized);
    // A redirect that leads out of HTTP, for testing what a client does with such a target.
    HttpReply toFile = text(302, "Found", "");
    toFile.headers = {"Location: file:///etc/hostname"};
    route("/to-file", toFile);

    // The routes are in place and the socket listens before the thread starts, so the first
    // request already finds both.
    listener_ = boundSocket(port_);
    listen(listener_, 64);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: once the acceptor is joined, connections_ can no longer grow while it is
    // walked. The listener is closed last because the acceptor polls it until it ends.
    stopping_ = true;
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
    close(listener_);
}

// Replaces an earlier handler for the same path, also while the server runs.
void LoopbackServer::route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

void LoopbackServer::route(const std::string& path, HttpReply reply) {
    route(path, [reply](const HttpExchange&) { return reply; });
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy made under the lock, so the caller can walk it while new requests come in.
std::vector<HttpExchange> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> LoopbackServer::heads() const {
    std::vector<std::string> result;
    for (const HttpExchange& request : requests()) {
        result.push_back(request.head);
    }
    return result;
}

// Returns a copy, so the handler runs without the lock and may itself call route or requests. The
// path must match exactly, query included: "/ok?x=1" does not find "/ok" and gets the 400.
LoopbackServer::Handler LoopbackServer::handlerFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = routes_.find(path);
    if (found != routes_.end()) {
        return found->second;
    }
    return [](const HttpExchange&) {
        return text(400, "Bad Request", "");
    };
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        if (!readable(listener_, 20)) {
            continue;
        }
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
            // Only the acceptor thread adds to connections_, and the destructor reads it after
            // joining that thread, so it needs no lock.
            connections_.emplace_back([this, fd] {
                serve(fd);
                close(fd);
            });
        }
    }
}

void LoopbackServer::serve(int fd) {
    std::string received;
    // One deadline for the whole exchange: head, body and a held reply share it.
    const auto deadline = std::chrono::steady_clock::now() + longestHold;
    // Reads until `done` holds for what has arrived; false when the client
    // leaves, the server stops or the deadline passes.
    const auto readUntil = [&](auto done) {
        while (!done()) {
            if (stopping_ || std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (!readable(fd, 20)) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return false;
            }
            received.append(buffer, static_cast<size_t>(n));
        }
        return true;
    };
    if (!readUntil([&] {
            return received.find("\r\n\r\n") != std::string::npos || received.size() > longestHead;
        })) {
        return;
    }
    HttpExchange request;
    const size_t headEnd = received.find("\r\n\r\n");
    // The 4 keeps the blank line in the head, so the body starts right after it. An overlong head
    // without an end is taken as it is.
    request.head = received.substr(0, headEnd == std::string::npos ? received.size() : headEnd + 4);
    const size_t bodyLength = std::min(contentLength(request.head), longestBody);
    // The result is ignored on purpose: if the client stops early, the request is still recorded
    // with the part of the body that came.
    readUntil([&] { return received.size() >= request.head.size() + bodyLength; });
    request.body = received.substr(request.head.size(), bodyLength);
    const size_t methodEnd = request.head.find(' ');
    request.method = request.head.substr(0, methodEnd);
    // Without this check, adding 1 to npos would wrap to 0 and take the whole head for a path.
    const size_t pathStart = methodEnd == std::string::npos ? methodEnd : methodEnd + 1;
    request.path =
        pathStart == std::string::npos
            ? std::string()
            : request.head.substr(pathStart, request.head.find(' ', pathStart) - pathStart);
    {
        // Recorded before the reply is made, so a client that has its answer can rely on finding
        // the request in the list.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const HttpReply reply = handlerFor(request.path)(request);
    if (reply.hold) {
        // Hold on until the client gives up (its side closes) or we stop.
        while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
            char byte;
            // Bytes that still arrive are read and dropped; a result of 0 or less means the client
            // has gone.
            if (readable(fd, 20) && recv(fd, &byte, 1, 0) <= 0) {
                return;
            }
        }
        return;
    }
    sendAll(fd, serialised(reply));
}

// The socket is bound but does not listen, so connecting is refused, while holding it keeps other
// programs from taking the port.
RefusingPort::RefusingPort() {
    socket_ = boundSocket(port_);
}

RefusingPort::~RefusingPort() {
    close(socket_);
}

std::string RefusingPort::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/ok";
}

} // namespace stagetest
