/*
 * Calls keyed callbacks as time is fed in through process(), each after its delay and for a given
 * number of times. The map of callbacks must not change while it is walked, so additions and
 * removals made by callbacks are kept aside and applied at the start of the next process().
 */
#include "gui/core/Scheduler.hpp"

#include "engine/utility/Assert.hpp"

#include <algorithm>
#include <utility>

namespace engine::core {

void Scheduler::schedule(std::string const& key, Callback callback, std::chrono::milliseconds delay,
                         std::uint32_t count) {
    // A key may be in use only once, counting entries that still wait to be added.
    ENGINE_ASSERT(not callbacks_.count(key) && not toBeAdded_.count(key));
    CallbackInfo info{delay, count, std::move(callback)};
    if (isProcessing_) {
        toBeAdded_.emplace(key, std::move(info));
    } else {
        callbacks_.emplace(key, std::move(info));
    }
}

void Scheduler::scheduleOnce(std::string const& key, Callback callback,
                             std::chrono::milliseconds delay) {
    schedule(key, std::move(callback), delay, 1);
}

void Scheduler::unschedule(std::string const& key) {
    ENGINE_ASSERT(callbacks_.count(key) || toBeAdded_.count(key));
    if (isProcessing_) {
        toBeRemoved_.push_back(key);
    } else if (callbacks_.erase(key) == 0) {
        toBeAdded_.erase(key);
    }
}

// Additions come before removals, so that a key both scheduled and unscheduled during one walk
// ends up gone.
void Scheduler::flush() {
    callbacks_.merge(toBeAdded_);
    toBeAdded_.clear();
    for (auto const& key : toBeRemoved_) {
        callbacks_.erase(key);
    }
    toBeRemoved_.clear();
}

namespace {

// Marks the walk over the entries, and ends the mark however the walk ends:
// a callback that throws must not hold every later schedule back.
class ProcessingScope {
public:
    explicit ProcessingScope(bool& processing) noexcept : processing_(processing) {
        processing_ = true;
    }
    ~ProcessingScope() { processing_ = false; }
    ProcessingScope(ProcessingScope const&) = delete;
    ProcessingScope& operator=(ProcessingScope const&) = delete;

private:
    bool& processing_;
};

} // namespace

// With a delay of 250 ms and steps of 100, the delay falls to 150, then 50, and the third step
// makes the call. The delay is then 0, so each later step calls again while the count lasts.
void Scheduler::process(std::chrono::milliseconds elapsed) {
    flush();
    ProcessingScope const processing(isProcessing_);
    for (auto& [key, info] : callbacks_) {
        if (elapsed < info.delay) {
            info.delay -= elapsed;
            continue;
        }
        info.delay = std::chrono::milliseconds(0);
        --info.count;
        // The last call is spent before it is made, even if it throws.
        if (info.count == 0) {
            // During the walk this only notes the key, so the entry and its callback stay alive
            // for the call below.
            unschedule(key);
        }
        info.callback(elapsed);
    }
}

// An entry waiting for removal counts as gone, so a callback asking about its own key during its
// last call gets false.
bool Scheduler::isScheduled(std::string const& key) const {
    bool const removing =
        std::find(toBeRemoved_.begin(), toBeRemoved_.end(), key) != toBeRemoved_.end();
    return (callbacks_.count(key) != 0 || toBeAdded_.count(key) != 0) && not removing;
}

} // namespace engine::core
