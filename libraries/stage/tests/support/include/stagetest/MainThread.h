#pragma once

#include "stage/base/MainThreadQueue.h"

#include <chrono>
#include <thread>

namespace stagetest {

// Runs the main-thread queue, as the first step of a frame does, until
// `done` holds; false when it never does within `bound`. For tests whose
// answers come from other threads (HTTP, background jobs).
template <typename Done>
bool runMainThreadUntil(Done done, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        stage::MainThreadQueue::getInstance().runPending();
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace stagetest
