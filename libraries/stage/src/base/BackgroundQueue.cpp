/*
 * Runs posted jobs one at a time, in order, on a single worker thread. The mutex guards the job
 * list and both flags; wake_ tells the worker about new jobs or shutdown, and idle_ tells
 * cancelPending that a job has ended.
 */
#include "stage/base/BackgroundQueue.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"

#include <exception>

namespace stage {

BackgroundQueue::BackgroundQueue() {
    // Built before this queue, the main-thread queue that jobs post to
    // outlives it at exit.
    MainThreadQueue::getInstance();
    thread_ = std::thread([this] { run(); });
}

// Jobs that have not started are dropped, but the join waits for a running one to finish.
BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

size_t BackgroundQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + (running_ ? 1 : 0);
}

// Must not be called from a job, which would wait for itself to end.
void BackgroundQueue::cancelPending() {
    std::unique_lock lock(mutex_);
    jobs_.clear();
    idle_.wait(lock, [this] { return !running_; });
}

void BackgroundQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the removal, so pendingCount never misses a job between the
        // two.
        running_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& error) {
            logAt(LogLevel::Error, "background queue: a job failed: %s", error.what());
        } catch (...) {
            logAt(LogLevel::Error, "background queue: a job failed");
        }
        // Done unlocked, so destructors of captured objects may call post without a deadlock.
        job = nullptr; // what it captured goes here, off the main thread
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

} // namespace stage
