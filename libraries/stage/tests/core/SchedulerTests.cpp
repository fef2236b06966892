/*
 * Drives the scheduler by hand, without a director or nodes: a test registers callbacks, passes
 * time in with update and compares the calls list with the exact sequence expected. Callbacks made
 * by note append their name and the seconds they were given, so an entry shows both the order and
 * the time reported. Registrations belong to a target address, and timers also to a key under it,
 * which is what replacing, pausing and removing go by.
 */
#include "stage/scheduler/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The scheduler on its own: targets are plain addresses.
class SchedulerTest : public ::testing::Test {
protected:
    stage::Scheduler scheduler;
    // Just the addresses serve, as identities; the values are not read.
    int targetA = 0;
    int targetB = 0;
    std::vector<std::string> calls;

    // The callback keeps its own copy of the name but points back at the fixture, whose calls list
    // it fills.
    stage::Scheduler::Callback note(const std::string& name) {
        return [this, name](float seconds) {
            calls.push_back(name + "@" + format(seconds));
        };
    }
    // Two decimals hide the rounding of float sums, so that 0.1 compares as "0.10".
    static std::string format(float seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", seconds);
        return text;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SchedulerTest, TimersHonourIntervalCallsAndDelay) {
    scheduler.schedule(note("every"), &targetA, "every", 0.5f);
    // Two calls in all, with a first delay of 0.25: one in step 1 and one a full second later in
    // step 5, after which the timer is gone.
    scheduler.schedule(note("twice"), &targetA, "twice", 1.0f, 2, 0.25f);
    scheduler.schedule(note("frame"), &targetB, "frame", 0);
    for (int i = 0; i < 6; ++i) {
        scheduler.update(0.25f);
    }
    // Per timer in scheduling order, within each step.
    EXPECT_EQ(calls, (Calls{"twice@0.25", "frame@0.25", "every@0.50", "frame@0.25", "frame@0.25",
                            "every@0.50", "frame@0.25", "twice@1.00", "frame@0.25", "every@0.50",
                            "frame@0.25"}));
    EXPECT_FALSE(scheduler.isScheduled(&targetA, "twice"));
    EXPECT_TRUE(scheduler.isScheduled(&targetA, "every"));
}

TEST_F(SchedulerTest, ALongStepCatchesUpEveryCallInOrder) {
    scheduler.schedule(note("fast"), &targetA, "fast", 0.1f, 5);
    scheduler.schedule(note("slow"), &targetA, "slow", 0.3f);
    scheduler.update(0.35f);
    // In 0.35 seconds three intervals of 0.1 fit and one of 0.3. A late call is told its interval,
    // not the whole step, and one timer catches up fully before the next begins.
    EXPECT_EQ(calls, (Calls{"fast@0.10", "fast@0.10", "fast@0.10", "slow@0.30"}));
    calls.clear();
    scheduler.update(1);
    // Two of the five fast calls were left. The slow timer kept its spare 0.05 and, at 1.35 in
    // total, is due at 0.6, 0.9 and 1.2.
    EXPECT_EQ(calls, (Calls{"fast@0.10", "fast@0.10", "slow@0.30", "slow@0.30", "slow@0.30"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderAndBeforeTimers) {
    scheduler.schedule(note("timer"), &targetA, "t", 0);
    scheduler.scheduleUpdate(note("late"), &targetA, 5);
    scheduler.scheduleUpdate(note("early"), &targetB, -1);
    int targetC = 0;
    scheduler.scheduleUpdate(note("tie"), &targetC, 5);
    scheduler.update(0.5f);
    // The timer was scheduled first and still comes last; the two updates of priority 5 keep their
    // order of arrival.
    EXPECT_EQ(calls, (Calls{"early@0.50", "late@0.50", "tie@0.50", "timer@0.50"}));
    EXPECT_TRUE(scheduler.isUpdateScheduled(&targetA));
    scheduler.unscheduleUpdate(&targetA);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&targetA));
}

TEST_F(SchedulerTest, SchedulingAgainUnderAKeyReplacesTheTimer) {
    scheduler.schedule(note("old"), &targetA, "key", 0.1f);
    scheduler.schedule(note("new"), &targetA, "key", 1.0f);
    scheduler.schedule(note("other target"), &targetB, "key", 0.1f, 1);
    scheduler.update(0.5f);
    // The replaced timer would have been due at 0.1. The same key under another target is a
    // separate timer and is left alone.
    EXPECT_EQ(calls, (Calls{"other target@0.10"}));
    scheduler.unschedule(&targetA, "key");
    scheduler.update(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleSafely) {
    // The first timer removes the second (not run again, even in this step),
    // schedules a third (first runs next step) and re-schedules itself.
    scheduler.schedule(
        [&](float) {
            calls.push_back("first");
            scheduler.unschedule(&targetA, "second");
            scheduler.schedule(note("third"), &targetA, "third", 0);
            // This replaces the timer whose function is running at that moment, so the scheduler
            // must not lose that function before it returns.
            scheduler.schedule([&](float) { calls.push_back("first again"); }, &targetA, "first", 0,
                               1, 0);
        },
        &targetA, "first", 0, 1, 0);
    scheduler.schedule(note("second"), &targetA, "second", 0);
    scheduler.scheduleUpdate(
        [&](float) {
            calls.push_back("update");
            scheduler.unscheduleUpdate(&targetB);
        },
        &targetB, 0);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (Calls{"update", "first"}));
    calls.clear();
    scheduler.update(0.25f);
    // The timer scheduled again took a new place behind the third, and the update that removed
    // itself is absent.
    EXPECT_EQ(calls, (Calls{"third@0.25", "first again"}));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorAdvance) {
    scheduler.schedule(note("a"), &targetA, "a", 1.0f);
    scheduler.scheduleUpdate(note("u"), &targetA, 0);
    scheduler.pauseTarget(&targetA);
    scheduler.update(5);
    EXPECT_TRUE(calls.empty());
    scheduler.resumeTarget(&targetA);
    // The five paused seconds did not count: the timer is at 0.5 here and needs the next half
    // second to fire.
    scheduler.update(0.5f);
    EXPECT_EQ(calls, (Calls{"u@0.50"}));
    scheduler.update(0.5f);
    EXPECT_EQ(calls.back(), "a@1.00");

    scheduler.schedule(note("born paused"), &targetB, "b", 0, stage::Scheduler::Forever, -1, true);
    scheduler.update(1);
    // Counted by name, since the resumed timer and update of the other target go on adding
    // entries.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "born paused@1.00"), 0);
}

TEST_F(SchedulerTest, UnschedulingATargetOrEverythingKeepsSystemWork) {
    scheduler.scheduleUpdate(note("system"), &targetB, stage::Scheduler::SystemPriority);
    scheduler.schedule(note("a"), &targetA, "a", 0);
    scheduler.scheduleUpdate(note("u"), &targetA, 0);
    scheduler.unscheduleAllForTarget(&targetA);
    scheduler.update(1);
    EXPECT_EQ(calls, (Calls{"system@1.00"}));
    scheduler.schedule(note("b"), &targetA, "b", 0);
    // Removes the timer just added but spares the update at system priority, which runs once in
    // each of the two steps.
    scheduler.unscheduleAll();
    scheduler.update(1);
    EXPECT_EQ(calls, (Calls{"system@1.00", "system@1.00"}));
}

} // namespace
