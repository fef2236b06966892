#pragma once

// Runs an action when the guard goes away, unless it was run or dismissed
// before. Held through shared ownership, the action runs once, when the last
// owner lets go (the dialog tree finishes its transitions this way).

#include <functional>
#include <utility>

namespace ux {

class ScopeGuard {
public:
    template <typename Callable>
    explicit ScopeGuard(Callable&& action) : action_(std::forward<Callable>(action)) {}
    ScopeGuard(ScopeGuard&& other) noexcept : action_(std::exchange(other.action_, nullptr)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ScopeGuard& operator=(ScopeGuard&&) = delete;
    ~ScopeGuard() { invoke(); }

    // Runs the action now; the guard then holds nothing.
    void invoke() {
        if (auto action = std::exchange(action_, nullptr)) {
            action();
        }
    }
    void dismiss() { action_ = nullptr; }

private:
    std::function<void()> action_;
};

} // namespace ux
