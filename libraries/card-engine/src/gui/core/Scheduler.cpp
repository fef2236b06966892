#include "gui/core/Scheduler.hpp"

#include "engine/utility/Assert.hpp"

#include <algorithm>
#include <utility>

namespace engine::core {

void Scheduler::schedule(std::string const& key, Callback callback, std::chrono::milliseconds delay,
                         std::uint32_t count) {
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

void Scheduler::flush() {
    callbacks_.merge(toBeAdded_);
    toBeAdded_.clear();
    for (auto const& key : toBeRemoved_) {
        callbacks_.erase(key);
    }
    toBeRemoved_.clear();
}

void Scheduler::process(std::chrono::milliseconds elapsed) {
    flush();
    isProcessing_ = true;
    for (auto& [key, info] : callbacks_) {
        if (elapsed < info.delay) {
            info.delay -= elapsed;
            continue;
        }
        info.delay = std::chrono::milliseconds(0);
        --info.count;
        info.callback(elapsed);
        if (info.count == 0) {
            unschedule(key);
        }
    }
    isProcessing_ = false;
}

bool Scheduler::isScheduled(std::string const& key) const {
    if (toBeAdded_.count(key)) {
        return true;
    }
    return callbacks_.count(key) &&
           std::find(toBeRemoved_.begin(), toBeRemoved_.end(), key) == toBeRemoved_.end();
}

} // namespace engine::core
