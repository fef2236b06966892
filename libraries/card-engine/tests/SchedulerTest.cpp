/*
 * Drives a scheduler by hand with chosen time steps and checks which callbacks run, with what
 * elapsed time, and when a key becomes free again. Entries are registered under a string key and
 * run from process, which also starts entries added since the last call and drops spent ones. Most
 * tests therefore follow one pattern: schedule, process, look at the recorded times, then process
 * once more to see what lasted. The later tests change the schedule from inside a callback, let
 * one throw, and check that misuse of keys aborts.
 */
#include "gui/core/Scheduler.hpp"

#include "engine/utility/Assert.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::core::Scheduler;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

// Records the elapsed time of every call.
struct Calls {
    std::vector<milliseconds> elapsed;

    // The callback holds a pointer to this object, which must stay alive and in place for as long
    // as the scheduler may run it.
    Scheduler::Callback recorder() {
        return [this](milliseconds value) {
            elapsed.push_back(value);
        };
    }
};

TEST(Scheduler, OneShotWaitsForItsDelayThenRunsOnceAndFreesItsKey) {
    Scheduler scheduler;
    Calls calls;
    scheduler.scheduleOnce("waiting", calls.recorder(), 100ms);
    scheduler.process(40ms);
    scheduler.process(40ms);
    EXPECT_TRUE(calls.elapsed.empty());
    // The first two steps add up to 80ms, short of the 100ms delay; this one brings 120ms and
    // fires. The callback gets the 40ms of this step, neither the sum nor the 20ms overshoot.
    scheduler.process(40ms);
    EXPECT_EQ(calls.elapsed, (std::vector<milliseconds>{40ms}));
    // The key stays taken until the next process begins.
    EXPECT_FALSE(scheduler.isScheduled("waiting"));
    // This step lets go of the spent key without running it again. Without it, the scheduleOnce
    // below would hit a taken key and abort.
    scheduler.process(40ms);
    EXPECT_EQ(calls.elapsed.size(), 1u);
    scheduler.scheduleOnce("waiting", calls.recorder(), 0ms);
    scheduler.process(5ms);
    EXPECT_EQ(calls.elapsed.size(), 2u);
}

TEST(Scheduler, DelayCountsOnlyBeforeTheFirstCallAndEachCallGetsTheWholeElapsedTime) {
    Scheduler scheduler;
    Calls calls;
    scheduler.schedule("three", calls.recorder(), 100ms, 3);
    // One step of 150ms passes the 100ms delay, and the callback gets all 150ms rather than the
    // 50ms left over. The next two runs do not wait for the delay again, so 1ms each is enough,
    // and the fourth step finds the count of three used up.
    scheduler.process(150ms);
    scheduler.process(1ms);
    scheduler.process(1ms);
    scheduler.process(1ms);
    EXPECT_EQ(calls.elapsed, (std::vector<milliseconds>{150ms, 1ms, 1ms}));
    EXPECT_FALSE(scheduler.isScheduled("three"));
}

TEST(Scheduler, ForeverRunsOnEveryProcessIncludingZeroElapsed) {
    Scheduler scheduler;
    Calls calls;
    scheduler.schedule("generic_ai_pack", calls.recorder(), 0ms, Scheduler::Forever);
    for (auto elapsed : {0ms, 16ms, 0ms, 33ms}) {
        scheduler.process(elapsed);
    }
    EXPECT_EQ(calls.elapsed, (std::vector<milliseconds>{0ms, 16ms, 0ms, 33ms}));
    EXPECT_TRUE(scheduler.isScheduled("generic_ai_pack"));
}

TEST(Scheduler, EntryScheduledFromACallbackStartsAtTheNextProcess) {
    Scheduler scheduler;
    Calls inner;
    int outerCalls = 0;
    scheduler.scheduleOnce(
        "outer",
        [&](milliseconds) {
            ++outerCalls;
            scheduler.scheduleOnce("inner", inner.recorder(), 0ms);
            // A new entry counts as scheduled at once, although it cannot run in the process call
            // that is still going on.
            EXPECT_TRUE(scheduler.isScheduled("inner"));
        },
        0ms);
    scheduler.process(10ms);
    EXPECT_EQ(outerCalls, 1);
    EXPECT_TRUE(inner.elapsed.empty());
    scheduler.process(7ms);
    EXPECT_EQ(inner.elapsed, (std::vector<milliseconds>{7ms}));
    scheduler.process(7ms);
    EXPECT_EQ(inner.elapsed.size(), 1u);
}

TEST(Scheduler, CallbackThatUnschedulesItsOwnRepeatingKeyStopsFromTheNextProcess) {
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule(
        "self",
        [&](milliseconds) {
            ++calls;
            // A Forever entry does not run out, so this call is what ends it. It removes the entry
            // whose callback is still running, which is why the removal has to be put off until
            // that callback is done.
            scheduler.unschedule("self");
        },
        0ms, Scheduler::Forever);
    scheduler.process(1ms);
    scheduler.process(1ms);
    scheduler.process(1ms);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, UnscheduleOutsideProcessingErasesAtOnce) {
    Scheduler scheduler;
    Calls calls;
    scheduler.scheduleOnce("waiting", calls.recorder(), 0ms);
    scheduler.unschedule("waiting");
    EXPECT_FALSE(scheduler.isScheduled("waiting"));
    scheduler.process(1ms);
    EXPECT_TRUE(calls.elapsed.empty());
    // The key is free again straight away.
    scheduler.scheduleOnce("waiting", calls.recorder(), 0ms);
    scheduler.process(1ms);
    EXPECT_EQ(calls.elapsed.size(), 1u);
}

TEST(Scheduler, KeyScheduledAndUnscheduledInsideOneProcessNeverRunsNorCountsAsScheduled) {
    Scheduler scheduler;
    Calls calls;
    // Holds three answers taken while the callback runs: inner after being scheduled, inner after
    // being unscheduled, and outer during its single run.
    std::vector<bool> scheduledInside;
    scheduler.scheduleOnce(
        "outer",
        [&](milliseconds) {
            scheduler.scheduleOnce("inner", calls.recorder(), 0ms);
            scheduledInside.push_back(scheduler.isScheduled("inner"));
            scheduler.unschedule("inner");
            scheduledInside.push_back(scheduler.isScheduled("inner"));
            // Its own spent key is held until the next process, but no
            // longer scheduled.
            scheduledInside.push_back(scheduler.isScheduled("outer"));
        },
        0ms);
    scheduler.process(1ms);
    EXPECT_EQ(scheduledInside, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(scheduler.isScheduled("inner"));
    scheduler.process(1ms);
    EXPECT_TRUE(calls.elapsed.empty());
    EXPECT_FALSE(scheduler.isScheduled("inner"));
    EXPECT_FALSE(scheduler.isScheduled("outer"));
}

// A move function that throws must leave the scheduler as after any call:
// not processing, so that what is scheduled next goes straight in, and with
// the one-shot spent instead of due again at every later process.
TEST(Scheduler, ACallbackThatThrowsLeavesTheSchedulerRunning) {
    Scheduler scheduler;
    Calls calls;
    int throws = 0;
    scheduler.scheduleOnce(
        "waiting",
        [&throws](milliseconds) {
            ++throws;
            throw std::runtime_error("move failed");
        },
        0ms);
    // The exception passes through process to the caller and is not swallowed.
    EXPECT_THROW(scheduler.process(1ms), std::runtime_error);
    // Outside processing an unschedule erases at once and frees the key.
    scheduler.scheduleOnce("next", calls.recorder(), 0ms);
    scheduler.unschedule("next");
    // This works only if the scheduler knows that it has stopped processing. Otherwise the key
    // unscheduled above would still be held and this second scheduleOnce would abort.
    scheduler.scheduleOnce("next", calls.recorder(), 0ms);
    scheduler.process(2ms);
    scheduler.process(3ms);
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(calls.elapsed, (std::vector<milliseconds>{2ms}));
    EXPECT_FALSE(scheduler.isScheduled("waiting"));
}

// Each statement runs in a child process that must die with a message matching the pattern, so it
// builds its own scheduler. Parentheses and bars are escaped because they are operators in the
// pattern.
TEST(SchedulerDeathTest, SchedulingATakenKeyOrUnschedulingAFreeOneAborts) {
    EXPECT_DEATH(
        {
            Scheduler scheduler;
            scheduler.scheduleOnce(
                "waiting", [](milliseconds) {}, 10ms);
            scheduler.scheduleOnce(
                "waiting", [](milliseconds) {}, 10ms);
        },
        "not callbacks_.count\\(key\\) && not toBeAdded_.count\\(key\\)");
    EXPECT_DEATH(
        {
            Scheduler scheduler;
            scheduler.unschedule("waiting");
        },
        "callbacks_.count\\(key\\) \\|\\| toBeAdded_.count\\(key\\)");
    // A fired one-shot still holds its key until the next process.
    EXPECT_DEATH(
        {
            Scheduler scheduler;
            scheduler.scheduleOnce(
                "waiting",
                [&scheduler](milliseconds) {
                    // Here the key is still in callbacks_, not in toBeAdded_, so the first half of
                    // the condition is the one that fails.
                    scheduler.scheduleOnce(
                        "waiting", [](milliseconds) {}, 0ms);
                },
                0ms);
            scheduler.process(1ms);
        },
        "not callbacks_.count\\(key\\)");
}

} // namespace
