#pragma once

// Ties callbacks to the life of their owner. A scene or dialog that hands a
// callback to a service which answers later (an ad that closes, a rewarded
// video) keeps a token as a member and passes token.guard(callback): once
// the owner and its token are gone, the guarded callback does nothing.
// Main thread only: the owner dies and the callback runs on the same thread.

#include <functional>
#include <memory>

namespace kartoval {

class LivenessToken {
public:
    LivenessToken() = default;
    // A copy is a token of its own: the copied owner's callbacks stay tied to
    // the original.
    LivenessToken(const LivenessToken&) : LivenessToken() {}
    LivenessToken& operator=(const LivenessToken&) { return *this; }

    template <typename... Args>
    std::function<void(Args...)> guard(std::function<void(Args...)> callback) const {
        return [alive = std::weak_ptr<const int>(alive_),
                callback = std::move(callback)](Args... args) {
            if (alive.lock() && callback) {
                callback(args...);
            }
        };
    }
    // For lambdas: token.guard<bool>([this](bool earned) { ... }).
    template <typename... Args, typename F>
    std::function<void(Args...)> guard(F callback) const {
        return guard(std::function<void(Args...)>(std::move(callback)));
    }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace kartoval
