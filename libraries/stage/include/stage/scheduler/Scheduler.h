#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// Per-frame updates and keyed timers for any target (a node or any other
// object, told apart by address). Neither retains its target. Main thread.
//
// Each step (`update`): the per-frame updates in ascending priority, ties in
// the order they were scheduled; then the timers in the order they were
// scheduled, each catching up on every call that fell due within the step.
// Scheduling and unscheduling from inside a callback are safe: what is
// scheduled during a step first runs in the next step; what is unscheduled
// does not run again, not even later in the same step.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr uint32_t Forever = UINT32_MAX;
    // Priority of the engine's own per-frame work (the action manager).
    static constexpr int SystemPriority = INT32_MIN;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer under `key` for `target`: the first call `delay` seconds after
    // it is scheduled (a negative delay means one interval), then one every
    // `interval` seconds, `calls` calls in all. An interval of 0 calls once per
    // step. The callback receives the seconds the call accounts for: the
    // step's length for an interval of 0, else the delay for the first call
    // and the interval for the others. Scheduling a key that the target
    // already has replaces that timer.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  uint32_t calls = Forever, float delay = -1, bool paused = false);
    void unschedule(const void* target, std::string_view key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, std::string_view key) const;

    // The target's per-frame update, called every step with its length. A
    // target has at most one; scheduling again replaces it.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused = false);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Pauses (resumes) what the target has scheduled so far; paused updates
    // and timers neither run nor advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // Drops everything except the system-priority updates.
    void unscheduleAll();

    void update(float deltaSeconds);

private:
    struct UpdateEntry {
        Callback callback;
        const void* target;
        int priority;
        uint64_t order;
        bool paused;
        bool dead;
    };
    struct TimerEntry {
        Callback callback;
        const void* target;
        std::string key;
        float interval;
        uint32_t callsLeft;
        float countdown;
        float nextArgument;
        bool paused;
        bool dead;
    };

    template <typename Function>
    void forEachEntry(Function&& function);
    void setPaused(const void* target, bool paused);
    void insertUpdate(UpdateEntry entry);
    void runTimer(TimerEntry& timer, float deltaSeconds);
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
};

} // namespace stage
