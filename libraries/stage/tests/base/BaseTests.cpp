/*
 * Checks the engine's base layer: reference counting with its autorelease pool, logging, the queue
 * for main-thread work, and the matrix types. The pool, the log level, the log sink and the queue
 * are shared by the whole process. A test that changes one of them therefore has to put it back or
 * drain it, or later tests would see the leftovers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/base/Ref.h"
#include "stage/math/Matrix.h"

namespace {

// Counts its living instances, so a test can tell that an object was really destroyed without
// touching freed memory. The init argument lets create be driven down its failure path.
struct Probe : stage::Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool succeed = true) { return succeed; }
};
int Probe::alive = 0;

// The reference count is followed step by step: 1 held by the pool, 2 with the RefPtr, 1 after the
// pool is cleared, and destruction when the RefPtr leaves its scope.
TEST(Ref, CreateAutoreleasesAndThePoolReleases) {
    Probe* probe = stage::create<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(stage::AutoreleasePool::getInstance().contains(probe));
    {
        stage::RefPtr<Probe> held(probe);
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        stage::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, FailedInitGivesNull) {
    EXPECT_EQ(stage::create<Probe>(false), nullptr);
    // The pool is not cleared in this test, so the failed object must already have been destroyed
    // by create.
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, RefPtrCopiesMovesAndResets) {
    auto* probe = new Probe;
    stage::RefPtr<Probe> a(probe);
    // new starts the count at 1 and the RefPtr adds its own, so this gives up the first reference
    // and leaves the smart pointers as sole owners.
    probe->release();
    stage::RefPtr<Probe> b = a;
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    // A move hands over the existing reference: b becomes empty and the count stays at 2.
    stage::RefPtr<Probe> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    c = a; // self-equal target: no change
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    // c lets go first, bringing the count to 1; clearing a then destroys the probe.
    c.reset();
    a = nullptr;
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Log, CaptureSeesFormattedLinesFromAnyThread) {
    stage::LogCapture capture;
    stage::log("value %d of %s", 7, "seven");
    // The join makes sure the worker's line is captured before the checks, and shows that the
    // capture is not limited to its own thread.
    std::thread([] { stage::logAt(stage::LogLevel::Error, "from %s", "worker"); }).join();
    EXPECT_TRUE(capture.contains("value 7 of seven"));
    EXPECT_TRUE(capture.contains("from worker"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

// Each row sets the least level for stderr and lists the letters of the lines expected to appear.
// With Warning, for example, only "line W" and "line E" are printed, so the letters collected are
// "WE".
TEST(Log, StderrShowsLinesFromItsLevelUpWhileASinkHearsThemAll) {
    const stage::LogLevel before = stage::getStderrLevel();
    using stage::LogLevel;
    const struct {
        LogLevel least;
        const char* shown;
    } rows[] = {{LogLevel::Debug, "DIWE"},
                {LogLevel::Info, "IWE"},
                {LogLevel::Warning, "WE"},
                {LogLevel::Error, "E"}};
    for (const auto& row : rows) {
        stage::setStderrLevel(row.least);
        testing::internal::CaptureStderr();
        stage::logAt(LogLevel::Debug, "line D");
        stage::log("line I");
        stage::logAt(LogLevel::Warning, "line W");
        stage::logAt(LogLevel::Error, "line E");
        const std::string printed = testing::internal::GetCapturedStderr();
        std::string shown;
        // Walking the letters in a fixed order makes the result comparable with the row, whatever
        // else stands around the lines on stderr.
        for (const char level : std::string("DIWE")) {
            if (printed.find(std::string("line ") + level) != std::string::npos) {
                shown += level;
            }
        }
        EXPECT_EQ(shown, row.shown) << printed;
    }
    // A sink hears the lines stderr would not show.
    std::vector<LogLevel> heard;
    const stage::LogSink previous =
        stage::setLogSink([&heard](LogLevel level, std::string_view) { heard.push_back(level); });
    // The last row left stderr at Error, so this Debug line reaches the sink although stderr would
    // drop it.
    stage::logAt(LogLevel::Debug, "quiet");
    stage::setLogSink(previous);
    EXPECT_EQ(heard, std::vector<LogLevel>{LogLevel::Debug});
    stage::setStderrLevel(before);

    EXPECT_EQ(stage::logLevelNamed("debug", LogLevel::Info), LogLevel::Debug);
    EXPECT_EQ(stage::logLevelNamed("warning", LogLevel::Info), LogLevel::Warning);
    EXPECT_EQ(stage::logLevelNamed("error", LogLevel::Info), LogLevel::Error);
    // An unknown name gives back the fallback passed as second argument.
    EXPECT_EQ(stage::logLevelNamed("verbose", LogLevel::Info), LogLevel::Info);
    EXPECT_EQ(stage::logLevelNamed("", LogLevel::Warning), LogLevel::Warning);
}

// Control characters and bytes outside ASCII become visible escapes, so a text cannot break its
// log line. A backslash is doubled, which keeps a literal \n in the text distinct from an escaped
// line break. The explicit length of 5 keeps the NUL inside its string, and the three UTF-8 bytes
// of the line separator are escaped one by one.
TEST(Log, TextsFromOutsideAreEscapedIntoOneLine) {
    const struct {
        std::string text;
        const char* escaped;
    } rows[] = {
        {"https://example.com/a?b=c&d", "https://example.com/a?b=c&d"},
        {"a\nfake line", "a\\nfake line"},
        {"a\r\n[stage error] forged", "a\\r\\n[stage error] forged"},
        {"tab\there", "tab\\there"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"del\x7f", "del\\x7f"},
        {"line\xe2\x80\xa8separator", "line\\xe2\\x80\\xa8separator"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(stage::escapedForLog(row.text), row.escaped);
    }
}

// The worker is joined before the first run, so both of its tasks are waiting. The task posted
// from inside the second one is left for the next call, so a task that keeps reposting itself
// cannot hold up one run for ever.
TEST(MainThreadQueue, RunsInPostingOrderAndDefersWhatIsPostedWhileRunning) {
    auto& queue = stage::MainThreadQueue::getInstance();
    std::vector<int> order;
    std::thread([&] {
        queue.post([&] { order.push_back(1); });
        queue.post([&] {
            order.push_back(2);
            queue.post([&] { order.push_back(3); });
        });
    }).join();
    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Matrix, AffineConcatInverseAndRect) {
    const auto move = stage::AffineTransform::translation(10, 5);
    const stage::AffineTransform scale{2, 0, 0, 3, 0, 0};
    // (1, 1) is scaled to (2, 3) and then moved to (12, 8); the other order would give (22, 18).
    const auto both = scale.concat(move); // scale first, then move
    EXPECT_TRUE(both.apply({1, 1}).equals({12, 8}));
    EXPECT_TRUE(both.inverse().apply({12, 8}).equals({1, 1}));
    const auto box = both.applyToRect({0, 0, 1, 1});
    EXPECT_EQ(box, (stage::Rect{10, 5, 2, 3}));
    // The union spans from (0, 0) to the far corner of the second rectangle, (2 + 1, 3 + 1).
    EXPECT_EQ((stage::Rect{0, 0, 1, 1}.unionWithRect({2, 3, 1, 1})), (stage::Rect{0, 0, 3, 4}));
}

TEST(Matrix, ColumnMajorProductAndRotations) {
    const auto t = stage::Mat4::translation(3, 4, 0);
    // In column-major storage the translation sits in the fourth column, which starts at index 12.
    EXPECT_EQ(t.m[12], 3);
    EXPECT_EQ(t.m[13], 4);
    const auto r = stage::Mat4::rotationZ(std::numbers::pi_v<float> / 2);
    // Rotate first, then translate.
    EXPECT_TRUE((t * r).transformPoint({1, 0}).equals({3, 5}));
    // Opposite turns about the same axis cancel, so the point has to come back unchanged.
    EXPECT_TRUE((stage::Mat4::rotationX(0.3f) * stage::Mat4::rotationX(-0.3f))
                    .transformPoint({2, 7})
                    .equals({2, 7}));
    EXPECT_NEAR(stage::Mat4::rotationY(std::numbers::pi_v<float>).at(0, 0), -1, 1e-6);
}

} // namespace
