#pragma once

// Threads kept for the life of their owner, so that work that comes again and
// again (every decision of a computer seat) neither pays for starting threads
// nor leaves a new thread's allocator arena behind each time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Runs posted functions on its threads, in posting order. Destruction runs
// what is still queued, then joins the threads: whoever posts makes sure that
// queued work ends soon once its owner is gone (asks it to stop).
class WorkerPool {
public:
    // At least one thread.
    explicit WorkerPool(std::uint32_t threadCount);
    ~WorkerPool();

    WorkerPool(WorkerPool const&) = delete;
    WorkerPool& operator=(WorkerPool const&) = delete;

    std::uint32_t getThreadCount() const noexcept {
        return static_cast<std::uint32_t>(threads_.size());
    }

    void post(std::function<void()> function);

    // The result of `function`, run on one of the threads. Dropping the future
    // does not wait for it.
    template <class F>
    std::future<std::invoke_result_t<F&>> submit(F function) {
        using Result = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(function));
        std::future<Result> result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A function posted to a pool whose result `get` takes on the thread that
// waits for it: it runs the function there when no thread of the pool has
// started it yet. So a task that waits for others never waits on a queue it
// holds up itself, whatever the pool's size and whatever else it runs.
template <class Result>
class PooledTask {
public:
    template <class F>
    PooledTask(WorkerPool& pool, F function)
        : job_(std::make_shared<Job>(std::move(function))), result_(job_->task.get_future()) {
        pool.post([job = job_] { job->runOnce(); });
    }

    Result get() {
        job_->runOnce();
        return result_.get();
    }

private:
    struct Job {
        template <class F>
        explicit Job(F function) : task(std::move(function)) {}

        void runOnce() {
            if (not claimed.exchange(true, std::memory_order_acq_rel)) {
                task();
            }
        }

        std::packaged_task<Result()> task;
        std::atomic<bool> claimed{false};
    };

    std::shared_ptr<Job> job_;
    std::future<Result> result_;
};

} // namespace engine
