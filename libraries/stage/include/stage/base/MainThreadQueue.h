#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace stage {

// Functions posted from any thread, run on the main thread by the director
// once per frame, in posting order. A function posted while the queue runs
// waits for the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> function);
    // Runs what was posted before this call; returns how many ran.
    size_t runPending();
    size_t pendingCount() const;
    void clear();

private:
    MainThreadQueue() = default;

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace stage
