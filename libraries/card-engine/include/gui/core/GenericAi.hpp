#pragma once

#include "engine/utility/WorkerPool.hpp"
#include "gui/core/GenericAiProtocol.hpp"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace engine::core {

// Runs one move function off the main thread. `computeMove` starts it on a
// copy of the state as a task, on a thread of its own or on a worker pool's;
// the owner then polls, without blocking, whether it still runs and takes the
// move once it is ready. The function receives a stop token: dropping the
// computation, or `requestStop`, asks it to finish early. Dropping a task on
// a thread of its own waits for that thread (short, since it was asked to
// stop); dropping one on a pool does not wait, so its function must not refer
// to anything that the pool's owner does not keep alive.
template <class State>
class GenericAi : public detail::GenericAiProtocol {
public:
    using StateType = State;
    using MoveType = std::decay_t<decltype(std::declval<State const&>().getLastAction())>;
    using MoveFunction = std::function<MoveType(State, std::stop_token)>;

    explicit GenericAi(MoveFunction const& function) : function_(function) {}

    // A move function that cannot be stopped early.
    template <class F>
    requires std::is_invocable_r_v<MoveType, F const&, State>
    explicit GenericAi(F const& function)
        : function_(
              [function](State state, std::stop_token) { return function(std::move(state)); }) {}

    GenericAi(GenericAi&& other) noexcept = default;
    GenericAi& operator=(GenericAi&& other) noexcept {
        if (this != &other) {
            requestStop();
            future_ = {}; // waits for a running task of its own thread, which is asked to stop
            startTime_ = other.startTime_;
            function_ = std::move(other.function_);
            future_ = std::move(other.future_);
            stopSource_ = std::move(other.stopSource_);
            workers_ = other.workers_;
        }
        return *this;
    }

    ~GenericAi() override { requestStop(); }

    // Where `computeMove` runs the function from now on; null: a thread of its own.
    void setWorkers(WorkerPool* workers) noexcept { workers_ = workers; }

    // Starts the move function on a copy of `state`, unless a task still runs.
    void computeMove(State const& state) {
        if (isComputing()) {
            return;
        }
        startTime_ = now();
        stopSource_ = std::stop_source();
        if (workers_ == nullptr) {
            future_ = std::async(std::launch::async, function_, state, stopSource_.get_token());
            return;
        }
        future_ = workers_->submit(
            [function = function_, state, stop = stopSource_.get_token()]() mutable {
                return function(std::move(state), stop);
            });
    }

    bool isComputing() const override {
        return future_.valid() &&
               future_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
    }

    std::chrono::milliseconds getElapsedTime() const {
        return std::chrono::milliseconds((now() - startTime_) / 1000);
    }

    // The move, once: empty while the task runs and after the move was taken.
    std::unique_ptr<MoveType> getComputedMove() {
        if (not future_.valid() || isComputing()) {
            return nullptr;
        }
        return std::make_unique<MoveType>(future_.get());
    }

    // Asks a running task to finish early; its move is then of no use.
    void requestStop() noexcept { stopSource_.request_stop(); }

private:
    // Microseconds of a monotonic clock, so that setting the system clock
    // neither delays nor hurries a move.
    static std::int64_t now() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::int64_t startTime_ = 0;
    MoveFunction function_;
    std::future<MoveType> future_;
    std::stop_source stopSource_{std::nostopstate};
    WorkerPool* workers_ = nullptr;
};

} // namespace engine::core
