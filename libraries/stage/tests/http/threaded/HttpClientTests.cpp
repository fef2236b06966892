/*
 * Drives stage::HttpClient against small servers on the loopback interface and checks what a
 * request hands to its callback: success, status, body and error text. The client does its work on
 * other threads and posts answers to the shared MainThreadQueue, so a callback runs only once the
 * test's own thread pumps that queue. The fixture's fetch wraps this path by sending, pumping and
 * returning the answer, while tests that care about timing or threads call send themselves. The
 * servers record what arrived, which lets a test show that a refused URL or redirect sent nothing.
 */
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/network/HttpClient.h"
#include "stagetest/LoopbackServer.h"
#include "stagetest/MainThreadWait.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using stagetest::LoopbackServer;
using stagetest::pumpUntil;
using stagetest::RefusingPort;
constexpr auto Any = stage::HttpRequest::Redirects::Any;
constexpr auto SameHost = stage::HttpRequest::Redirects::SameHost;

class Http : public ::testing::Test {
protected:
    // The callbacks here capture locals of the test by reference, and the queue is shared by all
    // tests. Answers still waiting are dropped so that none runs during a later test, when those
    // locals are gone.
    void TearDown() override { stage::MainThreadQueue::getInstance().clear(); }

    // Sends one GET and waits for its response on this (the main) thread.
    stage::HttpResponse fetch(stage::HttpClient& client, stage::HttpRequest request) {
        // Stays empty until the callback has run, so a failed answer ends the wait just as a
        // successful one does.
        std::optional<stage::HttpResponse> response;
        client.send(std::move(request), [&](const stage::HttpResponse& answer) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            response = answer;
        });
        EXPECT_TRUE(pumpUntil([&] { return response.has_value(); }));
        // If the wait ran out, the failure is already recorded above; a default response lets the
        // caller's checks go on without reading an empty optional.
        return response.value_or(stage::HttpResponse{});
    }
    stage::HttpResponse fetch(stage::HttpClient& client, const std::string& url) {
        return fetch(client, stage::HttpRequest{.url = url});
    }

    // Declared before the client because members are destroyed in reverse order: the client goes
    // first, while the server it may still be talking to exists.
    LoopbackServer server;
    // The 1024 byte limit lies well above the short bodies used here and below the 4096 bytes of
    // /big and /big-unsized. The timeouts are long so that a slow machine does not fail tests that
    // are not about time.
    stage::HttpClient client{{.connectTimeout = 10s, .totalTimeout = 30s, .maxBodyBytes = 1024}};
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(Http, SuccessArrivesOnTheMainThreadOnlyWhenTheQueueRuns) {
    bool called = false;
    stage::HttpResponse response;
    // userData comes back as a std::any, and any_cast needs the exact stored type. A plain literal
    // would be stored as const char* and make the cast to std::string below throw.
    stage::HttpRequest request{.url = server.url("/ok"), .userData = std::string("target.png")};
    client.send(std::move(request), [&](const stage::HttpResponse& answer) {
        called = true;
        response = answer;
    });
    // Wait for the worker to post, without running the queue.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // pendingCount only looks at the queue, so the answer is known to be waiting while the
    // callback has not run. pumpUntil would run it and hide the difference. If the deadline
    // passes, the assertion on called after runPending reports it.
    while (stage::MainThreadQueue::getInstance().pendingCount() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(called);
    stage::MainThreadQueue::getInstance().runPending();
    ASSERT_TRUE(called);
    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.errorText, "");
    EXPECT_EQ(std::any_cast<std::string>(response.request.userData), "target.png");
    EXPECT_EQ(response.request.url, server.url("/ok"));
}

TEST_F(Http, BodyBytesArriveIntact) {
    const auto response = fetch(client, server.url("/binary"));
    // Must stop the test on a mismatch, because the loop below indexes all 256 bytes. The values
    // include NUL, CR and LF, which text handling would cut or change.
    ASSERT_EQ(response.body.size(), 256u);
    for (int value = 0; value < 256; ++value) {
        // Plain char may be signed, in which case byte 200 would compare as -56 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(response.body[value]), value);
    }
}

// One row of the failure table. The error is a fragment to be found in the error text, not the
// whole message.
struct Failure {
    const char* path;
    long status;
    const char* error;
};

// GoogleTest finds this overload by argument lookup and prints the path in test output instead of
// the raw bytes of the struct.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.path;
}

// Uses WithParamInterface because Http already derives from ::testing::Test; TestWithParam would
// bring in that base a second time.
class HttpFailure : public Http, public ::testing::WithParamInterface<Failure> {};

// The status is reported even when the request fails, so a caller cannot take 200 for success: an
// oversized body gives status 200, succeeded false and an empty body.
TEST_P(HttpFailure, IsReportedWithStatusAndReasonAndNoBody) {
    const auto response = fetch(client, server.url(GetParam().path));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, GetParam().status);
    EXPECT_EQ(response.body, "");
    EXPECT_NE(response.errorText.find(GetParam().error), std::string::npos) << response.errorText;
}

// /big announces its 4096 bytes, so its length alone shows that it breaks the limit. /big-unsized
// gives no length, so the limit has to be noticed while the body is being read.
INSTANTIATE_TEST_SUITE_P(Answers, HttpFailure,
                         ::testing::Values(Failure{"/missing", 404, "HTTP status 404"},
                                           Failure{"/big", 200, "larger than 1024 bytes"},
                                           Failure{"/big-unsized", 200, "larger than 1024 bytes"},
                                           // A URL from outside must not read a local file.
                                           Failure{"/to-file", 302, "file"}));

TEST_F(Http, ASlowAnswerTimesOut) {
    // Only the total time is short. Connecting to the loopback server succeeds, so it is the wait
    // for an answer that uses up the 300 ms, and status 0 means that no status line came.
    stage::HttpClient impatient({.connectTimeout = 10s, .totalTimeout = 300ms});
    const auto response = fetch(impatient, server.url("/slow"));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_NE(response.errorText.find("timed out"), std::string::npos) << response.errorText;
}

TEST_F(Http, ARefusedConnectionFails) {
    RefusingPort port;
    const auto response = fetch(client, port.url());
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(Http, BadURLsFailWithoutReachingAnything) {
    // Covers two schemes other than HTTP, a line break that could split the request line, an empty
    // URL and text without a scheme. Each must still reach the callback, since fetch waits for an
    // answer even when nothing can be sent.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "http://127.0.0.1/a\r\nb",
                            "", "not a url"}) {
        const auto response = fetch(client, url);
        EXPECT_FALSE(response.succeeded) << url;
        EXPECT_EQ(response.statusCode, 0) << url;
        EXPECT_FALSE(response.errorText.empty()) << url;
    }
}

TEST_F(Http, AURLHoldingANulIsRefusedNotCutAndFetched) {
    stage::LogCapture log;
    // The explicit length of 10 keeps the leading NUL and the nine characters after it; without it
    // the literal would end at once and add nothing. Code that read the URL as a C string would
    // stop at the NUL and fetch /ok successfully.
    const std::string url = server.url("/ok") + std::string("\0/../admin", 10);
    const auto response = fetch(client, url);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_NE(response.errorText.find("control character"), std::string::npos)
        << response.errorText;
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.contains("control character"));
}

TEST_F(Http, AHugeHeaderLineSaysWhatFailed) {
    stagetest::HttpReply giant;
    // 2 << 20 is 2097152, so this single header line holds 2 MiB. The reply is given as raw bytes,
    // with a Content-Length that matches the five bytes of "hello", which leaves the header as the
    // only thing to object to.
    giant.raw = "HTTP/1.1 200 OK\r\nX-Giant: " + std::string(2 << 20, 'a') +
                "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    server.route("/giant-header", giant);
    const auto response = fetch(client, server.url("/giant-header"));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.body, "");
    EXPECT_NE(response.errorText.find("header"), std::string::npos) << response.errorText;
    // The text must name the header, because a message about memory would send a reader looking in
    // the wrong place.
    EXPECT_EQ(response.errorText.find("Out of memory"), std::string::npos) << response.errorText;
}

TEST_F(Http, TheLoopbackServerCanBeScriptedAndRecordsWhatArrived) {
    stagetest::HttpReply created;
    created.status = 201;
    created.reason = "Created";
    created.headers = {"X-Seat: 2"};
    created.body = "kept";
    server.route("/score?seat=2", created);
    // A route can also be a function that builds its reply from the request that arrived, unlike
    // the fixed reply above.
    server.route("/teapot", [](const stagetest::HttpExchange& request) {
        stagetest::HttpReply teapot;
        teapot.status = 418;
        teapot.reason = "Teapot";
        teapot.body = request.method;
        return teapot;
    });
    const auto answer = fetch(client, server.url("/score?seat=2"));
    EXPECT_TRUE(answer.succeeded);
    EXPECT_EQ(answer.statusCode, 201);
    EXPECT_EQ(answer.body, "kept");
    const auto teapot = fetch(client, server.url("/teapot"));
    EXPECT_EQ(teapot.statusCode, 418);
    // The two fetches ran one after the other, so the order of the recorded requests is certain.
    // The path is matched and recorded together with its query.
    const auto arrived = server.requests();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].method, "GET");
    EXPECT_EQ(arrived[0].path, "/score?seat=2");
    EXPECT_EQ(arrived[1].path, "/teapot");
    EXPECT_NE(arrived[1].head.find("Host: 127.0.0.1:" + std::to_string(server.port())),
              std::string::npos);
}

TEST_F(Http, HeaderLinesCannotCarryLineBreaks) {
    stage::LogCapture log;
    stage::HttpRequest request{.url = server.url("/headers")};
    // The first line has its CR and LF removed and is still sent, as one line. The second has no
    // colon and the last has no name before its colon, so both are left out, while the well-formed
    // one passes unchanged.
    request.headers = {"X-Device: my phone\r\nX-Injected: 1", "INFO|my phone|id-1",
                       "Content-Type: application/json; charset=utf-8", ": no name"};
    const auto response = fetch(client, request);
    ASSERT_TRUE(response.succeeded);
    // /headers answers with the request head it received, so this is the text that really went
    // over the connection.
    const std::string& head = response.body;
    EXPECT_NE(head.find("\r\nX-Device: my phoneX-Injected: 1\r\n"), std::string::npos) << head;
    // The injected words are still present, but only inside the value of X-Device. What matters is
    // that they do not begin a line.
    EXPECT_EQ(head.find("\nX-Injected"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/json; charset=utf-8\r\n"),
              std::string::npos);
    EXPECT_EQ(head.find("INFO|"), std::string::npos);
    EXPECT_EQ(head.find("no name"), std::string::npos);
    EXPECT_TRUE(log.contains("line breaks removed"));
    EXPECT_TRUE(log.contains("\"INFO|my phone|id-1\" is not a header line"));
}

// Sets only the body and leaves status and reason at the defaults of HttpReply; the redirect table
// expects 200 from such a route.
stagetest::HttpReply okWith(const std::string& body) {
    stagetest::HttpReply ok;
    ok.body = body;
    return ok;
}

stagetest::HttpReply redirectTo(const std::string& location) {
    stagetest::HttpReply moved;
    moved.status = 302;
    moved.reason = "Found";
    moved.headers = {"Location: " + location};
    return moved;
}

// A request that keeps to its origin follows redirects only on its scheme,
// host name and port: one that leads elsewhere, however it is written, ends
// the request as the redirect it was, and nothing reaches the other server.
TEST_F(Http, ASameHostRequestFollowsNoRedirectToAnotherHost) {
    stage::LogCapture quiet;
    LoopbackServer elsewhere;
    elsewhere.route("/steal", okWith("stolen"));
    const std::string here = std::to_string(server.port());
    const std::string there = std::to_string(elsewhere.port());
    server.route("/target", okWith("target"));
    server.route("/relative", redirectTo("/target"));
    server.route("/absolute", redirectTo("http://127.0.0.1:" + here + "/target"));
    server.route("/upper-case", redirectTo("http://LOCALHOST:" + here + "/target"));
    server.route("/other-port", redirectTo("http://127.0.0.1:" + there + "/steal"));
    // Without a port the URL means port 80, which is a different origin from the server's own
    // port.
    server.route("/default-port", redirectTo("http://127.0.0.1/steal"));
    server.route("/other-scheme", redirectTo("https://127.0.0.1:" + here + "/target"));
    server.route("/other-host", redirectTo("http://localhost:" + there + "/steal"));
    server.route("/scheme-relative", redirectTo("//localhost:" + there + "/steal"));
    // Everything before the @ is user name and password, so the host is localhost on the other
    // server's port. A check that only compared the start of the URL would take it for this
    // server.
    server.route("/user-info",
                 redirectTo("http://127.0.0.1:" + here + "@localhost:" + there + "/steal"));
    server.route("/chain", redirectTo("/other-host"));
    server.route("/loop", redirectTo("/loop"));
    // requestsHere counts what one row adds to this server, the first request included. The chain
    // makes 2: /chain, then /other-host, whose redirect is refused. The loop makes 6: the first
    // request and five followed redirects, after which the last 302 is the answer.
    const struct {
        const char* name;
        std::string url;
        stage::HttpRequest::Redirects redirects;
        long status;
        const char* body;
        size_t requestsHere;
        bool reachesElsewhere;
    } rows[] = {
        {"relative, same host", server.url("/relative"), SameHost, 200, "target", 2, false},
        {"absolute, same host", server.url("/absolute"), SameHost, 200, "target", 2, false},
        {"host name in another case", "http://localhost:" + here + "/upper-case", SameHost, 200,
         "target", 2, false},
        {"same host, another port", server.url("/other-port"), SameHost, 302, "", 1, false},
        {"same host, the default port", server.url("/default-port"), SameHost, 302, "", 1, false},
        {"same host and port, another scheme", server.url("/other-scheme"), SameHost, 302, "", 1,
         false},
        {"another host", server.url("/other-host"), SameHost, 302, "", 1, false},
        {"another host without a scheme", server.url("/scheme-relative"), SameHost, 302, "", 1,
         false},
        {"this host as a user name", server.url("/user-info"), SameHost, 302, "", 1, false},
        {"another host after one on this", server.url("/chain"), SameHost, 302, "", 2, false},
        {"a file", server.url("/to-file"), SameHost, 302, "", 1, false},
        {"a loop", server.url("/loop"), SameHost, 302, "", 6, false},
        {"another host, any host allowed", server.url("/other-host"), Any, 200, "stolen", 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The servers keep their records across rows, so each row is measured from the counts
        // taken before it.
        const size_t before = server.requests().size();
        const size_t elsewhereBefore = elsewhere.requests().size();
        stage::HttpRequest request{.url = row.url, .headers = {"X-Device: phone 7"}};
        request.redirects = row.redirects;
        const auto response = fetch(client, request);
        EXPECT_EQ(response.succeeded, row.status == 200);
        EXPECT_EQ(response.statusCode, row.status);
        EXPECT_EQ(response.body, row.body);
        const auto arrived = server.requests();
        EXPECT_EQ(arrived.size() - before, row.requestsHere);
        EXPECT_EQ(elsewhere.requests().size() > elsewhereBefore, row.reachesElsewhere);
        // A redirect followed on this host carries the request's header lines.
        for (size_t i = before; i < arrived.size(); ++i) {
            EXPECT_NE(arrived[i].head.find("\r\nX-Device: phone 7\r\n"), std::string::npos);
        }
    }
}

TEST_F(Http, ARedirectElsewhereSaysWhyItFailed) {
    LoopbackServer elsewhere;
    server.route("/away", redirectTo("http://localhost:" + std::to_string(elsewhere.port())));
    stage::LogCapture log;
    stage::HttpRequest request{.url = server.url("/away")};
    request.redirects = SameHost;
    const auto response = fetch(client, request);
    EXPECT_NE(response.errorText.find("another host is not followed"), std::string::npos)
        << response.errorText;
    EXPECT_TRUE(log.contains("redirect to another host is not followed"));
    server.route("/loop", redirectTo("/loop"));
    // fetch took a copy of the request, so it can be sent again with the same redirect rule and a
    // new URL. This time the target is on the same host, and the failure comes from the endless
    // loop.
    request.url = server.url("/loop");
    EXPECT_NE(fetch(client, request).errorText.find("redirect"), std::string::npos);
}

TEST_F(Http, HostsAreReadFromURLs) {
    const struct {
        const char* url;
        const char* host;
    } rows[] = {
        {"http://Example.COM:8080/a?b", "example.com"},
        {"https://user:pw@host.test/", "host.test"},
        {"http://127.0.0.1", "127.0.0.1"},
        {"http://[::1]:80/", "[::1]"},
        {"/relative/path", ""},
        {"", ""},
        {"file:///etc/hostname", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(stage::hostOf(row.url), row.host) << row.url;
    }
    const struct {
        const char* url;
        const char* origin;
    } origins[] = {
        {"http://Example.COM:8080/a?b", "http://example.com:8080"},
        {"https://user:pw@host.test/", "https://host.test:443"},
        {"HTTP://host.test/x", "http://host.test:80"},
        {"http://host.test:443/", "http://host.test:443"},
        {"/relative/path", ""},
        {"", ""},
        {"file:///etc/hostname", ""},
    };
    for (const auto& row : origins) {
        EXPECT_EQ(stage::originOf(row.url), row.origin) << row.url;
    }
}

TEST_F(Http, ManyRequestsFromManyThreadsEachArriveOnce) {
    constexpr int kThreads = 4, kEach = 5;
    // Plain integers are enough although four threads send, because the callbacks that change them
    // run on this thread, inside pumpUntil.
    int answered = 0, succeeded = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                client.send({.url = server.url("/ok")}, [&](const stage::HttpResponse& response) {
                    ++answered;
                    succeeded += response.succeeded;
                });
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // A request that hangs does not hold the others back.
    client.send({.url = server.url("/slow")}, [](const stage::HttpResponse&) {});
    // The count must reach 4 * 5 = 20 while the /slow request is still open.
    ASSERT_TRUE(pumpUntil([&] { return answered == kThreads * kEach; }));
    EXPECT_EQ(succeeded, kThreads * kEach);
}

TEST_F(Http, DestroyingTheClientAbandonsWhatIsInFlight) {
    bool called = false;
    {
        // Lives in an inner scope so that its destructor runs before the queue is pumped below; an
        // answer posted by then would set called.
        stage::HttpClient leaving;
        leaving.send({.url = server.url("/slow")},
                     [&](const stage::HttpResponse&) { called = true; });
        // Let the request reach the server before the client goes.
        ASSERT_TRUE(pumpUntil([&] { return !server.heads().empty(); }));
    }
    stage::MainThreadQueue::getInstance().runPending();
    EXPECT_FALSE(called);
}

} // namespace
