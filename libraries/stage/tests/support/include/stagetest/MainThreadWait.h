#pragma once

// Waiting on this (the main) thread for work that other threads post to the
// main-thread queue, as the director's frames would run it.

#include <chrono>
#include <functional>

namespace stagetest {

// Runs the main-thread queue until `done` holds, a millisecond apart; false
// when it does not within `bound`, so that a lost answer fails a test
// instead of hanging the suite.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(60));

} // namespace stagetest
