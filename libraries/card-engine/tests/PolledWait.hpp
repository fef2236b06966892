#pragma once

#include <chrono>
#include <thread>

namespace test {

// Polls until the condition holds or a bound generous enough for a loaded
// machine under sanitizers has passed; the tests never depend on speed.
template <class Condition>
bool eventually(Condition&& condition,
                std::chrono::milliseconds bound = std::chrono::seconds(120)) {
    auto const deadline = std::chrono::steady_clock::now() + bound;
    while (not condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test
