/*
 * A small HTTP server for tests, built on POSIX sockets. The constructor binds and listens before
 * it starts the accepting thread, which gives each connection a thread of its own; that thread
 * reads one request head, records it under the mutex, answers by path and closes the socket.
 * Blocking waits are cut into polls of 20 ms so that the threads notice stopping_ soon after the
 * destructor sets it. RefusingPort shares only the binding step.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every wait is bounded, so a broken client can never hang the suite.
constexpr auto kLongestHold = std::chrono::seconds(30);

int boundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::abort();
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// poll also reports a closed or broken connection, so true means that recv will not block, not
// that there are bytes to read.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, milliseconds) > 0;
}

void sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client, as when it gives up on a large body, into an error return instead
        // of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

// Without a length, the end of the body is marked by closing the connection, which the
// connection's thread does after serve returns.
std::string answer(const char* status, const std::string& body, bool withLength = true) {
    std::string head = std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n";
    if (withLength) {
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return head + "\r\n" + body;
}

} // namespace

LoopbackServer::LoopbackServer() {
    listener_ = boundSocket(port_);
    listen(listener_, 64);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    // The accepting thread is the one that adds to connections_, so it must have ended before the
    // loop below walks that vector.
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
    close(listener_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        if (!readable(listener_, 20)) {
            continue;
        }
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
            connections_.emplace_back([this, fd] {
                // serve returns from several places; closing the socket here covers them all.
                serve(fd);
                close(fd);
            });
        }
    }
}

void LoopbackServer::serve(int fd) {
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (stopping_ || std::chrono::steady_clock::now() > deadline) {
            return;
        }
        if (!readable(fd, 20)) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    {
        // Recorded before the reply is sent, so a client that has its answer can already find its
        // request in heads().
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
    }
    // For "GET /ok HTTP/1.1" the first space is at 3, so start is 4; the next space is at 7, and
    // the three characters between are "/ok".
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);

    if (path == "/ok") {
        sendAll(fd, answer("200 OK", "hello"));
    } else if (path == "/binary") {
        std::string bytes;
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
        sendAll(fd, answer("200 OK", bytes));
    } else if (path == "/headers") {
        sendAll(fd, answer("200 OK", head));
    } else if (path == "/missing") {
        sendAll(fd, answer("404 Not Found", "no such page"));
    } else if (path == "/slow") {
        // Hold on until the client gives up (its side closes) or we stop.
        while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
            char byte;
            // A result of 0 means that the client closed its side. Stray bytes are read and
            // ignored, so they do not end the wait.
            if (readable(fd, 20) && recv(fd, &byte, 1, 0) <= 0) {
                return;
            }
        }
    } else if (path == "/big") {
        sendAll(fd, answer("200 OK", std::string(4096, 'x')));
    } else if (path == "/big-unsized") {
        sendAll(fd, answer("200 OK", std::string(4096, 'x'), false));
    } else if (path == "/to-file") {
        sendAll(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                    "Content-Length: 0\r\nConnection: close\r\n\r\n");
    } else {
        sendAll(fd, answer("400 Bad Request", ""));
    }
}

RefusingPort::RefusingPort() {
    socket_ = boundSocket(port_);
}

RefusingPort::~RefusingPort() {
    close(socket_);
}

std::string RefusingPort::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/ok";
}
