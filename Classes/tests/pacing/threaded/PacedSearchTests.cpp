#include "pacing/PacedTable.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using kartoval::ControlPanel;
namespace thirteen = engine::thirteen;

constexpr const char* kPollKey = engine::core::GenericAiPack<thirteen::State>::SchedulerKey;
constexpr const char* kWaitingKey = thirteen::ThirteenController::WaitingKey;

// Computer seats that search on worker threads: frames run on the virtual
// clock, and between frames the test lets the searches' real time pass.
class PacedSearch : public gametest::PacedTable {
protected:
    // Every seat thinks on its turns, at the fastest pace (3 ms of waiting).
    void playFast() {
        values.put(kartoval::data::Difficulty, "1");
        panel->setSpeedMultiplier(ControlPanel::ControlPanelSpeedKey, 0.025f);
        panel->setSpeedMultiplier(ControlPanel::FastForwardKey, 0.3f);
        thinkOnTurns();
    }
    void thinkOnTurns() {
        for (auto& seat : seats) {
            seat->thinksOnItsTurns = true;
        }
    }
    void deal(unsigned seed) {
        controller().demoGame(gametest::playableHands(seed));
        controller().resume();
    }

    // Frames of 16 ms until the condition holds, within a bound of real time
    // generous enough for a loaded machine under sanitizers.
    template <class Condition>
    bool framesUntil(Condition&& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (not condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frame(16);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static bool moved(const std::vector<unsigned>& ids) {
        return std::any_of(ids.begin(), ids.end(), [](unsigned id) { return id == 3 || id == 4; });
    }
};

TEST_F(PacedSearch, FourComputerSeatsPlayAWholePacedGame) {
    playFast();
    deal(31);
    std::vector<unsigned> all;
    ASSERT_TRUE(framesUntil([&] {
        for (unsigned id : heard()) {
            all.push_back(id);
        }
        return not all.empty() && all.back() == 7;
    }));
    EXPECT_TRUE(state().isOver());
    EXPECT_GT(std::count(all.begin(), all.end(), 3u), 12);
}

TEST_F(PacedSearch, ATableLeftInTheMiddleOfASearchStopsItBeforeTheNextTableTicks) {
    // A budget of an hour: only the stop that leaving asks for ends this search.
    for (auto& seat : seats) {
        seat->setWaitingDuration(1h);
        seat->setThinkingDuration(1h);
    }
    thinkOnTurns();
    deal(32);
    const auto mover = state().getNextPlayerIndex();
    ASSERT_TRUE(framesUntil([&] { return seats[mover]->turnsHeard == 1; }));
    frame(16);
    EXPECT_TRUE(scheduler().isScheduled(kPollKey));

    closeTable(); // returns once the search has stopped
    EXPECT_FALSE(scheduler().isScheduled(kPollKey));
    EXPECT_FALSE(scheduler().isScheduled(kWaitingKey));

    // The next table plays on, with nothing of the old one in its way.
    openTable();
    playFast();
    deal(33);
    const auto dealt = state().save();
    ASSERT_TRUE(framesUntil([&] { return moved(heard()); }));
    EXPECT_NE(state().save(), dealt);
}

TEST_F(PacedSearch, ATableLeftWhileAComputedMoveWaitsDropsTheWait) {
    playFast();
    deal(34);
    ASSERT_TRUE(framesUntil([&] { return controller().isWaiting(); }));
    EXPECT_TRUE(scheduler().isScheduled(kWaitingKey));
    closeTable();
    EXPECT_FALSE(scheduler().isScheduled(kWaitingKey));

    // The new table's own moves wait under the same key.
    openTable();
    playFast();
    deal(34);
    ASSERT_TRUE(framesUntil([&] { return controller().isWaiting(); }));
    ASSERT_TRUE(framesUntil([&] { return moved(heard()); }));
}

} // namespace
