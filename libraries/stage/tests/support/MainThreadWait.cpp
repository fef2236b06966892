/*
 * Alternates between running queued main-thread work and sleeping until a condition holds or a
 * steady-clock deadline passes.
 */
#include "stagetest/MainThreadWait.h"

#include "stage/base/MainThreadQueue.h"

#include <thread>

namespace stagetest {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        stage::MainThreadQueue::getInstance().runPending();
        // Checked after the queue has run, so even a zero bound gives pending work one pass.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace stagetest
