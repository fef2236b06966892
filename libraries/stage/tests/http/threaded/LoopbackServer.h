#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per
// connection, for the client's tests. Paths:
//   /ok            200 "hello"
//   /binary        200, the 256 byte values in order
//   /headers       200, the request's head as the body
//   /missing       404 with a body
//   /slow          never answers; holds the connection until the client leaves
//   /big           200 with Content-Length: 4096
//   /big-unsized   200 with 4096 bytes and no length, ended by closing
//   /to-file       302 to a file: URL
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    std::string url(const std::string& path) const;
    // The heads of the requests received so far.
    std::vector<std::string> heads() const;

private:
    void acceptLoop();
    void serve(int socket);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, and
// held for the object's life so nobody else takes it.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    std::string url() const;

private:
    int socket_ = -1;
    int port_ = 0;
};
