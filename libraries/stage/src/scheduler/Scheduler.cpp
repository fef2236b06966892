/*
 * Runs callbacks on every update() or at timed intervals, each entry tagged with a target pointer
 * that is only compared, not dereferenced. Updates and timers each have a live list and a pending
 * list. While update() walks the live lists, new entries go to the pending ones and removals only
 * set a dead flag, so no element moves under a running callback. compact() then drops the dead
 * entries and merges the pending ones. Updates run first, in priority order, then timers.
 */
#include "stage/scheduler/Scheduler.h"

#include "base/TakeIf.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <type_traits>

namespace stage {

// Replaces the timer with the same target and key. A negative delay means the first call waits one
// interval; otherwise the delay sets both the first wait and the first argument. With interval 2
// and delay 0.5 the first call comes after 0.5 s and receives 0.5, and later ones come every 2 s
// and receive 2. A rejected call returns before unschedule(), so it leaves an existing timer
// running.
void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, uint32_t calls, float delay, bool paused) {
    if (!callback || calls == 0) {
        logAt(LogLevel::Warning, "Scheduler: timer '%s' has no callback or no calls", key.c_str());
        return;
    }
    unschedule(target, key);
    interval = std::max(0.0f, interval);
    const bool hasDelay = delay >= 0;
    TimerEntry timer{
        std::move(callback),         target, key,  interval, calls, hasDelay ? delay : interval,
        hasDelay ? delay : interval, paused, false};
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

// Pending entries are visited too, so work added and cancelled within one update never runs. The
// function must compile for both entry types, which is why callers that want one kind branch with
// if constexpr.
template <typename Function>
void Scheduler::forEachEntry(Function&& function) {
    for (auto* timers : {&timers_, &pendingTimers_}) {
        for (TimerEntry& timer : *timers) {
            function(timer);
        }
    }
    for (auto* updates : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *updates) {
            function(entry);
        }
    }
}

void Scheduler::unschedule(const void* target, std::string_view key) {
    forEachEntry([&](auto& entry) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, TimerEntry>) {
            if (entry.target == target && entry.key == key) {
                entry.dead = true;
            }
        }
    });
    compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    forEachEntry([target](auto& entry) {
        if (entry.target == target) {
            entry.dead = true;
        }
    });
    compact();
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const {
    for (const auto* timers : {&timers_, &pendingTimers_}) {
        for (const TimerEntry& timer : *timers) {
            if (!timer.dead && timer.target == target && timer.key == key) {
                return true;
            }
        }
    }
    return false;
}

// Keeps updates_ sorted with the lowest priority number first. upper_bound places a newcomer after
// its equals: adding priority 0 to 0, 0, 5 puts it at index 2.
void Scheduler::insertUpdate(UpdateEntry entry) {
    const auto position = std::upper_bound(
        updates_.begin(), updates_.end(), entry.priority,
        [](int priority, const UpdateEntry& existing) { return priority < existing.priority; });
    updates_.insert(position, std::move(entry));
}

// A target has at most one update callback; a second call replaces the first, whatever its
// priority.
void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (!callback) {
        return;
    }
    unscheduleUpdate(target);
    UpdateEntry entry{std::move(callback), target, priority, nextOrder_++, paused, false};
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    forEachEntry([target](auto& entry) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, UpdateEntry>) {
            if (entry.target == target) {
                entry.dead = true;
            }
        }
    });
    compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const auto* updates : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& entry : *updates) {
            if (!entry.dead && entry.target == target) {
                return true;
            }
        }
    }
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    setPaused(target, false);
}

// Only entries that exist now are changed; later ones bring their own paused flag. update() skips
// a paused timer entirely, so its countdown stands still.
void Scheduler::setPaused(const void* target, bool paused) {
    forEachEntry([target, paused](auto& entry) {
        if (entry.target == target) {
            entry.paused = paused;
        }
    });
}

// Updates at SystemPriority survive, but timers have no such exemption.
void Scheduler::unscheduleAll() {
    forEachEntry([](auto& entry) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, UpdateEntry>) {
            entry.dead = entry.dead || entry.priority != SystemPriority;
        } else {
            entry.dead = true;
        }
    });
    compact();
}

// Catches up when one step spans several intervals. With interval 1, countdown 1 and a step of
// 2.5, the countdown goes to -1.5, then -0.5 and 0.5, which makes two calls. The flags are tested
// again on each turn because the callback may unschedule or pause its own timer.
void Scheduler::runTimer(TimerEntry& timer, float deltaSeconds) {
    timer.countdown -= deltaSeconds;
    while (!timer.dead && !timer.paused && timer.countdown <= 0) {
        const float argument = timer.interval > 0 ? timer.nextArgument : deltaSeconds;
        if (timer.callsLeft != Forever && --timer.callsLeft == 0) {
            // Gone before the last call, so the callback may schedule the key again.
            timer.dead = true;
        }
        if (timer.interval > 0) {
            timer.countdown += timer.interval;
            timer.nextArgument = timer.interval;
        } else {
            timer.countdown = 0;
        }
        timer.callback(argument);
        // A zero interval leaves the countdown at 0, which would keep the loop going without end,
        // so such a timer fires once per update.
        if (timer.interval <= 0) {
            break;
        }
    }
}

void Scheduler::update(float deltaSeconds) {
    if (updating_) {
        return;
    }
    updating_ = true;
    // Entries added meanwhile wait in the pending lists, so these do not move.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = updates_[i];
        if (!entry.dead && !entry.paused) {
            entry.callback(deltaSeconds);
        }
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = timers_[i];
        if (!timer.dead && !timer.paused) {
            runTimer(timer, deltaSeconds);
        }
    }
    // Must be lowered first, as compact() returns at once while it is set.
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (updating_) {
        return;
    }
    // A dead callback may hold the last reference to a node, whose destructor
    // unschedules its own work: the dead entries die only once the lists are
    // whole again.
    const auto isDead = [](const auto& entry) {
        return entry.dead;
    };
    // These four locals live until the function returns. Their destructors may re-enter compact(),
    // which by then finds finished lists.
    const std::vector<UpdateEntry> deadUpdates = takeIf(updates_, isDead);
    const std::vector<UpdateEntry> deadPendingUpdates = takeIf(pendingUpdates_, isDead);
    const std::vector<TimerEntry> deadTimers = takeIf(timers_, isDead);
    const std::vector<TimerEntry> deadPendingTimers = takeIf(pendingTimers_, isDead);
    std::vector<UpdateEntry> newUpdates = std::move(pendingUpdates_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    pendingUpdates_.clear();
    for (UpdateEntry& entry : newUpdates) {
        insertUpdate(std::move(entry));
    }
    std::vector<TimerEntry> newTimers = std::move(pendingTimers_);
    pendingTimers_.clear();
    for (TimerEntry& timer : newTimers) {
        timers_.push_back(std::move(timer));
    }
}

} // namespace stage
