// A writer killed at random moments. A value is acknowledged once it is
// durable: `waitForWrites` has returned true after it was written. After
// every kill the next launch must read every acknowledged value, and of what
// came later a whole prefix of the writes or nothing of it (the writer keeps
// their order, and a batch lands whole or not at all). A current file
// damaged after the kill may cost the last replacement, never more.
#include "PreferencesFixture.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using gametest::PreferencesTest;
namespace data = kartoval::data;

constexpr unsigned int seatCount = 4;
using Balances = std::array<long long, seatCount>;
unsigned int seatOf(long long value) {
    return static_cast<unsigned int>(value % seatCount);
}

// Far above the first balance, so that a value of a round is never taken for
// a balance from before it.
constexpr long long firstValue = 1'000'000;

struct Round {
    long long first;  // the first value the child writes
    int groupSize;    // writes per group; a group of more is one batch
    int groupsPerAck; // groups written between two waits for the writer
};

// The child: writes value after value, each into the balance of the next
// seat, in groups of one write or of one batch; after every few groups it
// waits for the writer and reports the last value written, now durable.
[[noreturn]] void writeForever(const kartoval::FileCipher& cipher, const Round& round, int report) {
    kartoval::Preferences store(cipher);
    store.initialize();
    for (long long value = round.first, group = 1;; value += round.groupSize, ++group) {
        {
            std::optional<kartoval::Preferences::Batch> batch;
            if (round.groupSize > 1) {
                batch.emplace(store);
            }
            for (long long member = value; member < value + round.groupSize; ++member) {
                ux::set<data::MoneyInfo>(member, seatOf(member));
            }
        }
        if (group % round.groupsPerAck != 0) {
            continue;
        }
        const long long last = value + round.groupSize - 1;
        if (!store.waitForWrites() || ::write(report, &last, sizeof last) != sizeof last) {
            ::_exit(1);
        }
    }
}

// The last value the child reported before it died.
long long lastReported(int report, long long first) {
    long long value = 0;
    long long last = first;
    while (::read(report, &value, sizeof value) == sizeof value) {
        last = value;
    }
    return last;
}

// Damage done to the current file the dead writer left.
struct Damage {
    const char* what;
    std::function<void(const std::string& path)> apply;
    bool costsTheLastReplacement;
};

class KillTest : public PreferencesTest {
protected:
    // The balances as the next launch reads them.
    Balances readAtLaunch() {
        stage::LogCapture quiet; // what a damaged file says is the damaged-file tests' business
        launch();
        Balances balances{};
        for (unsigned int seat = 0; seat < seatCount; ++seat) {
            balances[seat] = ux::get<data::MoneyInfo>(seat);
        }
        store.reset(); // the next child's store must be the only handler
        return balances;
    }

    // The balances after the first `groups` groups of the round.
    static Balances after(Balances balances, const Round& round, long long groups) {
        for (long long value = round.first; value < round.first + groups * round.groupSize;
             ++value) {
            balances[seatOf(value)] = value;
        }
        return balances;
    }

    // How many whole groups of the round the balances hold, or nothing when
    // they are not the state after a whole number of groups.
    static std::optional<long long> groupsHeld(const Balances& read, const Balances& before,
                                               const Round& round) {
        const long long highest = *std::max_element(read.begin(), read.end());
        if (highest < round.first) {
            return read == before ? std::optional<long long>(0) : std::nullopt;
        }
        const long long written = highest - round.first + 1;
        if (written % round.groupSize != 0) {
            return std::nullopt;
        }
        const long long groups = written / round.groupSize;
        return after(before, round, groups) == read ? std::optional<long long>(groups)
                                                    : std::nullopt;
    }

    void killWriters(int kills, int groupSize, const std::vector<Damage>& damages = {});
};

// Kills the writer at random moments; each launch after a kill must read the
// state after a whole number of groups, no fewer than were acknowledged (one
// replacement fewer when the current file was damaged).
void KillTest::killWriters(int kills, int groupSize, const std::vector<Damage>& damages) {
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> pause(0, 2500); // microseconds
    std::uniform_int_distribution<int> groupsPerAck(1, 6);
    Balances held = readAtLaunch();
    long long next = firstValue;
    for (int kill = 0; kill < kills; ++kill) {
        const Damage* damage = damages.empty() ? nullptr : &damages[kill % damages.size()];
        // With damage, every group is one replacement, so that the last
        // replacement is one group.
        const Round round{next, groupSize, damage ? 1 : groupsPerAck(random)};
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            writeForever(cipher, round, pipe[1]);
        }
        ::close(pipe[1]);
        long long first = 0;
        ASSERT_EQ(::read(pipe[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const long long acknowledged = lastReported(pipe[0], first);
        ::close(pipe[0]);
        const long long acknowledgedGroups = (acknowledged - round.first + 1) / groupSize;

        const char* what = damage ? damage->what : "no damage";
        if (damage && std::filesystem::exists(savePath())) {
            damage->apply(savePath());
        }
        const Balances read = readAtLaunch();
        const std::optional<long long> groups = groupsHeld(read, held, round);
        ASSERT_TRUE(groups) << "kill " << kill << ", " << what
                            << ": not the state after whole groups";
        const bool mayLoseOne = damage && damage->costsTheLastReplacement;
        ASSERT_GE(*groups, acknowledgedGroups - (mayLoseOne ? 1 : 0))
            << "kill " << kill << ", " << what;
        held = read;
        // The next child starts from what was read; its values come after
        // every value read or acknowledged.
        next = std::max(*std::max_element(read.begin(), read.end()), acknowledged) + 1;
    }
}

void expectNoDamagedCopyAndOneTemporaryAtMost(const std::string& folder,
                                              const std::string& keptCopy) {
    EXPECT_FALSE(std::filesystem::exists(keptCopy));
    // Each write clears what killed writes left; at most the last kill's remains.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        leftovers += entry.path().filename().string().starts_with(".") ? 1 : 0;
    }
    EXPECT_LE(leftovers, 1);
}

TEST_F(KillTest, EveryAcknowledgedValueSurvivesAKillAtAnyMoment) {
    killWriters(200, 1);
    expectNoDamagedCopyAndOneTemporaryAtMost(writable(), keptCopy(1));
}

TEST_F(KillTest, ABatchLandsWholeOrNotAtAll) {
    killWriters(100, seatCount);
    expectNoDamagedCopyAndOneTemporaryAtMost(writable(), keptCopy(1));
}

TEST_F(KillTest, ADamagedCurrentFileCostsTheLastReplacementAtMost) {
    const std::vector<Damage> damages = {
        {"an editor's newline",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "\n";
         },
         false},
        {"a byte that is no hex digit",
         [](const std::string& path) {
             std::string bytes = readFile(path);
             if (!bytes.empty()) {
                 bytes[bytes.size() / 3] = 'z';
             }
             writeFile(path, bytes);
         },
         true},
        {"cut short",
         [](const std::string& path) {
             const std::string bytes = readFile(path);
             writeFile(path, bytes.substr(0, bytes.size() / 2));
         },
         true},
    };
    killWriters(90, seatCount, damages);
    EXPECT_TRUE(std::filesystem::exists(keptCopy(1))) << "the damaged files are kept";
}

} // namespace
