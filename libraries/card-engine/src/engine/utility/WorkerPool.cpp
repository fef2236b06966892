/*
 * Runs posted functions on a fixed set of threads. Posting appends to a queue under the mutex and
 * wakes one thread, and each thread loops, taking the function at the front. On destruction the
 * stop flag is set and the threads are joined, but only after they have emptied the queue.
 */
#include "engine/utility/WorkerPool.hpp"

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(std::uint32_t threadCount) {
    // A count of 0 becomes 1, or nothing would ever take from the queue.
    threadCount = std::max<std::uint32_t>(threadCount, 1);
    threads_.reserve(threadCount);
    for (std::uint32_t thread = 0; thread < threadCount; ++thread) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard const lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::post(std::function<void()> function) {
    {
        std::lock_guard const lock(mutex_);
        queue_.push_back(std::move(function));
    }
    wake_.notify_one();
}

// Takes the queue in order until it is empty and the pool is stopping.
void WorkerPool::work() {
    for (;;) {
        std::function<void()> function;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || not queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            function = std::move(queue_.front());
            queue_.pop_front();
        }
        // Called without the lock, so others can post and take meanwhile. The function must not
        // throw: an exception leaving a thread ends the program.
        function();
    }
}

} // namespace engine
