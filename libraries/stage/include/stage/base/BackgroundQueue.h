#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace stage {

// Work kept off the main thread: jobs run one after the other, in posting
// order, on a worker thread of the queue's own. A job hands what it made to
// the main thread itself, through MainThreadQueue. One job at a time also
// bounds what the jobs hold at once (a picture being decoded, say).
//
// `post` may be called from any thread. A job that throws is logged and the
// next one runs. Destroying the queue, or `cancelPending`, drops the jobs not
// started yet and waits for the one that runs; neither may be called from a
// job.
class BackgroundQueue {
public:
    BackgroundQueue();
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> job);
    // The jobs posted and not finished, the running one included.
    size_t pendingCount() const;
    void cancelPending();

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace stage
