/*
 * Collects functions under a lock and runs them on whichever thread calls runPending.
 */
#include "stage/base/MainThreadQueue.h"

namespace stage {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(function));
}

size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch and unlocking before the calls lets a function post again without
        // deadlock; what it posts waits for the next runPending.
        batch.swap(pending_);
    }
    for (auto& function : batch) {
        function();
    }
    return batch.size();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

} // namespace stage
