// The real table killed at random moments. A child process continues a saved
// count-card game on the virtual clock (the computer seats thinking on their
// threads, the user's seat playing its legal moves) and kills itself with
// SIGKILL after a chosen frame, or at a chosen write after it, or right
// after the move that ends a hand. After every kill a new launch of the store
// must read a game and chips that agree: every seat's chips are its chips at
// the deal plus its points in the saved state at the stake. The saved game
// the child continues is a deal, or that deal some random moves on, with the
// chips of those moves.
//
// The normal suite kills the table a few times at the moves that end a hand;
// THIRTEEN_TABLE_KILLS=<n> adds n kills at random frames and writes
// (scripts/kill-table runs 200), THIRTEEN_TABLE_KILL_SEED=<seed> replays a
// run's choices.

#include "UXDataHandler.h"
#include "engine/thirteen/StateBuilder.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/StateListenerList.hpp"
#include "storage/KillHelpers.h"
#include "table/GameTableFixture.h"
#include "table/SavedTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::thirteen::PointMode;
namespace data = kartoval::data;

// The chips of the four seats at the saved deal, and the stake of table 0.
constexpr std::array<long long, 4> dealtChips = {1'000'000, 200'000, 300'000, 400'000};
constexpr long long stake = 1000;

// The game the child continues: a deal, played on by random moves until a
// hand holds no more than `cardsLeft` cards or `moves` moves are made.
struct SavedGamePlan {
    std::uint32_t dealSeed = 1;
    unsigned int cardsLeft = 13;
    int moves = 0;
};

// When the child kills itself.
struct KillPlan {
    enum class Moment {
        AfterFrame,           // at the end of frame `frame`
        AtWriteAfterFrame,    // at the `write`-th write after that frame
        AfterTheFinish,       // at the end of the frame in which a hand is emptied
        AtWriteAfterTheFinish // at the `write`-th write after that move's cards
    };
    Moment moment = Moment::AfterFrame;
    int frame = 0;
    int write = 1;
};

std::ostream& operator<<(std::ostream& out, const KillPlan& plan) {
    static const char* const names[] = {"after frame", "at a write after frame", "after the finish",
                                        "at a write after the finish"};
    return out << names[static_cast<int>(plan.moment)] << " " << plan.frame << ", write "
               << plan.write;
}

// The threads of this process.
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) {
            return std::atoi(line.c_str() + 8);
        }
    }
    return 1;
}

// How a child ended.
enum class Ending { Killed, PlayedOut, Broken };

class KilledTable : public tabletest::GameTableTest {
protected:
    // The parent draws nothing and starts no thread: each child sets up its
    // own table after the fork. A parent that earlier cases of the process
    // left with threads cannot fork safely (ctest runs every case alone).
    void SetUp() override {
        if (threadCount() > 1) {
            GTEST_SKIP() << "other threads run in this process; run the case on its own";
        }
        cipher_.setKeys("", "", SaveKey);
    }
    void TearDown() override {}

    // One child's game, killed by the plan; the file it leaves must agree.
    void killOnce(const KillPlan& plan, const SavedGamePlan& game);

    int killed = 0;
    int playedOut = 0;
    long long framesReached = 0;

private:
    void prepareSavedGame(const std::string& folder, const SavedGamePlan& plan);
    [[noreturn]] void playUntilKilled(const KillPlan& plan, int report);
    Ending waitFor(pid_t child);
};

// The game as it goes on from a deal that no hand wins at once; the first
// that the plan's moves do not end.
engine::thirteen::State gameUnderWay(const SavedGamePlan& plan) {
    for (std::uint32_t seed = plan.dealSeed;; ++seed) {
        auto state =
            engine::thirteen::StateBuilder(PointMode::CountCard).setDealSeeds({seed, 7}).build();
        state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
        std::mt19937 random(seed);
        const auto fewestCards = [&state] {
            unsigned int fewest = 13;
            for (unsigned int seat = 0; seat < 4; ++seat) {
                fewest = std::min(fewest, state.getCollection(seat).getSize());
            }
            return fewest;
        };
        for (int move = 0; move < plan.moves && !state.isOver() && fewestCards() > plan.cardsLeft;
             ++move) {
            const auto legal = state.getLegalMoves(state.getNextPlayerIndex());
            state.applyAction(
                legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)]);
        }
        if (!state.isOver()) {
            return state;
        }
    }
}

// That game saved at table 0, each seat's chips those of the deal plus its
// points so far.
void KilledTable::prepareSavedGame(const std::string& folder, const SavedGamePlan& plan) {
    stage::FileUtils::getInstance().setWritablePath(folder);
    kartoval::Preferences store(cipher_);
    store.initialize();
    const engine::thirteen::State state = gameUnderWay(plan);
    for (unsigned int seat = 0; seat < 4; ++seat) {
        ux::set<data::MoneyInfo>(dealtChips[seat] + std::llround(state.getPoints(seat) * stake),
                                 seat);
    }
    ux::set<data::ChosenTableInfo>(0u);
    ux::set<data::DifficultyInfo>(1u);
    kartoval::GameData game;
    game.setThirteenState(state);
    game.setGameMode(PointMode::CountCard);
    for (unsigned int seat = 0; seat < 4; ++seat) {
        game.setPlayerProfile(seat, kartoval::PlayerProfile::AllProfiles[seat]);
    }
    store.saveGame(PointMode::CountCard, game);
}

// The child: the table continues the saved game until the plan kills it.
// It reports every frame it reaches; it exits 0 when the game ends first,
// and with another code when its table cannot be set up.
void KilledTable::playUntilKilled(const KillPlan& plan, int report) {
    GameTableTest::SetUp();
    if (!stage_ || !stage_->ready() || !store_) {
        ::_exit(3);
    }
    kartoval::GameScene* table = open(false, PointMode::CountCard);
    if (!table) {
        ::_exit(4);
    }
    table->getControlPanel()->setSpeedMultiplier(kartoval::ControlPanel::ControlPanelSpeedKey,
                                                 0.025f);
    int writesLeft = 0;
    ux::DataHandler killer(ux::DataHandler::LowestPriority);
    killer.setCallback(
        ux::DataHandler::SaveCallback([&](unsigned, const std::string&, const std::string&) {
            if (writesLeft > 0 && --writesLeft == 0) {
                std::raise(SIGKILL);
            }
        }));
    bool killAtFrameEnd = false;
    engine::core::StateListenerList finishes;
    finishes.addListener<engine::thirteen::PlayListener>(
        [&](unsigned, const engine::core::CardCollection&, const engine::core::CardCollection&,
            const engine::core::CardCollection& left) {
            if (!left.isEmpty()) {
                return;
            }
            if (plan.moment == KillPlan::Moment::AfterTheFinish) {
                killAtFrameEnd = true;
            } else if (plan.moment == KillPlan::Moment::AtWriteAfterTheFinish) {
                writesLeft = plan.write;
            }
        },
        -1000);
    long long frames = 0;
    const auto afterFrame = [&] {
        ++frames;
        if (::write(report, &frames, sizeof frames) != sizeof frames) {
            ::_exit(5);
        }
        const bool planned = frames == plan.frame;
        if (killAtFrameEnd || (planned && plan.moment == KillPlan::Moment::AfterFrame)) {
            std::raise(SIGKILL);
        }
        if (planned && plan.moment == KillPlan::Moment::AtWriteAfterFrame) {
            writesLeft = plan.write;
        }
    };
    // The saved game is loaded when the table's fade has ended.
    for (int i = 0; i < 240 && controller()->isPaused(); ++i) {
        frame();
        afterFrame();
    }
    if (controller()->isPaused() || !playOut(table, afterFrame)) {
        ::_exit(6);
    }
    ::_exit(0);
}

Ending KilledTable::waitFor(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return Ending::Broken;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return Ending::Killed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return Ending::PlayedOut;
    }
    ADD_FAILURE() << "the child ended with status " << status;
    return Ending::Broken;
}

void KilledTable::killOnce(const KillPlan& plan, const SavedGamePlan& game) {
    SCOPED_TRACE(::testing::Message()
                 << plan << ", deal " << game.dealSeed << " " << game.moves << " moves on");
    std::string pattern = (std::filesystem::temp_directory_path() / "table-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern + "/";
    prepareSavedGame(folder, game);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        folder_ = folder;
        playUntilKilled(plan, pipe[1]);
    }
    ::close(pipe[1]);
    const Ending ending = waitFor(child);
    framesReached += gametest::lastReported(pipe[0], 0);
    ::close(pipe[0]);
    killed += ending == Ending::Killed ? 1 : 0;
    playedOut += ending == Ending::PlayedOut ? 1 : 0;

    // What the next launch finds.
    stage::FileUtils::getInstance().setWritablePath(folder);
    {
        kartoval::Preferences store(cipher_);
        store.initialize();
        const tabletest::SavedTable saved = tabletest::readLaunched(store);
        ASSERT_TRUE(saved.state) << "no game reads back";
        EXPECT_TRUE(saved.chipsFollowTheState(dealtChips, stake))
            << "chips " << saved.chips[0] << " " << saved.chips[1] << " " << saved.chips[2] << " "
            << saved.chips[3] << ", points " << saved.state->getPoints(0) << " "
            << saved.state->getPoints(1) << " " << saved.state->getPoints(2) << " "
            << saved.state->getPoints(3);
        EXPECT_EQ(saved.waiting, !saved.state->isOver());
    }
    EXPECT_FALSE(
        std::filesystem::exists(folder + kartoval::Preferences::SaveFileName + ".damaged-1"));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::uint32_t seedFromEnvironment() {
    const char* text = std::getenv("THIRTEEN_TABLE_KILL_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261227u;
}

int killsFromEnvironment() {
    const char* text = std::getenv("THIRTEEN_TABLE_KILLS");
    return text ? std::atoi(text) : 0;
}

TEST_F(KilledTable, AKillAtTheMoveThatEndsAHandLeavesChipsThatFollowTheSavedGame) {
    const KillPlan plans[] = {
        {KillPlan::Moment::AfterTheFinish, 0, 1},
        {KillPlan::Moment::AtWriteAfterTheFinish, 0, 1},
        {KillPlan::Moment::AtWriteAfterTheFinish, 0, 3},
    };
    // Saved near the end, so that a hand is soon emptied.
    std::uint32_t deal = 1;
    for (const KillPlan& plan : plans) {
        killOnce(plan, {deal++, 2, 200});
    }
    EXPECT_EQ(killed, 3);
}

TEST_F(KilledTable, KillsAtRandomFramesAndWritesLeaveChipsThatFollowTheSavedGame) {
    const int kills = killsFromEnvironment();
    if (kills <= 0) {
        GTEST_SKIP() << "THIRTEEN_TABLE_KILLS sets the number of kills (scripts/kill-table)";
    }
    const std::uint32_t seed = seedFromEnvironment();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 3);
    std::uniform_int_distribution<int> frame(1, 300);
    std::uniform_int_distribution<int> write(1, 4);
    std::uniform_int_distribution<int> movesOn(0, 40);
    // A game may end before its planned moment; it then counts as no kill.
    for (int attempt = 0; killed < kills && attempt < 4 * kills && !HasFailure(); ++attempt) {
        const KillPlan plan{static_cast<KillPlan::Moment>(moment(random)), frame(random),
                            write(random)};
        killOnce(plan, {static_cast<std::uint32_t>(random()), 0, movesOn(random)});
    }
    std::cout << "seed " << seed << ": " << killed << " kills, " << playedOut
              << " games played out first, " << framesReached << " frames in all\n";
    EXPECT_EQ(killed, kills);
}

} // namespace
