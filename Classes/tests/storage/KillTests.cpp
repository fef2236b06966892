// A writer killed at random moments: after every kill the save file must
// unscramble, parse and hold every value that was acknowledged before the
// last write began (the write in flight may or may not have landed, and a
// batch in flight lands whole or not at all).
#include "KillHelpers.h"
#include "PreferencesFixture.h"

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using gametest::PreferencesTest;
using nlohmann::json;
namespace data = kartoval::data;

constexpr unsigned int seatCount = 4;
unsigned int seatOf(long long value) { return static_cast<unsigned int>(value % seatCount); }

// The child: writes value after value, each into the balance of the next
// seat, in groups of one write or of one batch, and reports the last value of
// each group once the group's write has returned.
[[noreturn]] void writeForever(const kartoval::FileCipher& cipher, long long first, int groupSize,
                               int report) {
    kartoval::Preferences store(cipher);
    store.initialize();
    for (long long value = first;; value += groupSize) {
        {
            std::optional<kartoval::Preferences::Batch> batch;
            if (groupSize > 1) {
                batch.emplace(store);
            }
            for (long long member = value; member < value + groupSize; ++member) {
                ux::set<data::MoneyInfo>(member, seatOf(member));
            }
        }
        const long long last = value + groupSize - 1;
        if (::write(report, &last, sizeof last) != sizeof last) {
            ::_exit(1);
        }
    }
}

using gametest::lastReported;
using gametest::storedBalance;

class KillTest : public PreferencesTest {
protected:
    void killWriters(int kills, int groupSize);
};

// Kills the writer at random moments; after each kill the file must hold
// every value acknowledged before, and of the group in flight all or nothing.
void KillTest::killWriters(int kills, int groupSize) {
    store.reset(); // the child's store must be the only handler
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> pause(0, 2500); // microseconds
    std::array<long long, seatCount> expected{};
    long long next = 1;
    for (int kill = 0; kill < kills; ++kill) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            writeForever(cipher, next, groupSize, pipe[1]);
        }
        ::close(pipe[1]);
        long long first = 0;
        ASSERT_EQ(::read(pipe[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        bool more = false;
        const long long later = lastReported(pipe[0], more);
        ::close(pipe[0]);
        const long long acknowledged = more ? later : first;

        for (long long value = next; value <= acknowledged; ++value) {
            expected[seatOf(value)] = value;
        }
        const json document = json::parse(fileText()); // throws, failing the test, if damaged
        std::array<long long, seatCount> inFlight = expected;
        for (long long value = acknowledged + 1; value <= acknowledged + groupSize; ++value) {
            inFlight[seatOf(value)] = value;
        }
        std::array<long long, seatCount> stored{};
        for (unsigned int seat = 0; seat < seatCount; ++seat) {
            stored[seat] = storedBalance(document, seat);
        }
        if (stored == inFlight) {
            expected = inFlight;
        }
        ASSERT_EQ(stored, expected) << "kill " << kill;
        next = acknowledged + groupSize + 1;
    }
    EXPECT_FALSE(std::filesystem::exists(keptCopy(1)));
    // Each write clears what killed writes left; at most the last kill's remains.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        leftovers += entry.path().filename().string().starts_with(".") ? 1 : 0;
    }
    EXPECT_LE(leftovers, 1);
}

TEST_F(KillTest, EveryAcknowledgedValueSurvivesAKillAtAnyMoment) { killWriters(200, 1); }

TEST_F(KillTest, ABatchLandsWholeOrNotAtAll) { killWriters(100, seatCount); }

} // namespace
