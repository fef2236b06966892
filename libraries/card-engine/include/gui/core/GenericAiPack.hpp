#pragma once

#include "gui/core/GenericAi.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::core {
namespace detail {

// Polls every live pack on each tick of the controller manager's scheduler,
// under the key "generic_ai_pack". The key is registered while at least one
// pack lives, so a controller can be replaced by another one, whose pack is
// made before the old one is gone.
class GenericAiPackBase {
public:
    static constexpr char const* SchedulerKey = "generic_ai_pack";

    GenericAiPackBase(GenericAiPackBase const&) = delete;
    GenericAiPackBase& operator=(GenericAiPackBase const&) = delete;

    virtual void updateComputation() = 0;

protected:
    GenericAiPackBase() = default;
    virtual ~GenericAiPackBase() = default;

    void schedule();
    void unschedule();
};

} // namespace detail

// The pending computations of one controller. Each poll hands every finished
// computation whose minimum time has passed to its callback, on the main
// thread, and drops it.
template <class State>
class GenericAiPack : public detail::GenericAiPackBase {
public:
    using Ai = GenericAi<State>;
    using MoveType = typename Ai::MoveType;
    using Callback = std::function<void(MoveType const&)>;

    struct Computation {
        bool done = false; // must no longer deliver; removed at the next poll
        std::chrono::milliseconds minTime{0};
        Callback callback;
        std::unique_ptr<Ai> ai;
    };

    GenericAiPack() { schedule(); }
    ~GenericAiPack() override {
        unschedule();
        stop();
    }

    // Adds an already started computation.
    void compute(std::unique_ptr<Ai> ai, Callback const& callback,
                 std::chrono::milliseconds minTime) {
        computations_.push_back(Computation{false, minTime, callback, std::move(ai)});
    }

    // No computation held now will deliver; each is asked to finish early and
    // is removed at the next poll.
    void stop() {
        for (Computation& computation : computations_) {
            computation.done = true;
            computation.ai->requestStop();
        }
    }

    std::size_t size() const noexcept { return computations_.size(); }

    // Whether a computation may still deliver a move.
    bool isComputing() const noexcept {
        for (Computation const& computation : computations_) {
            if (not computation.done) {
                return true;
            }
        }
        return false;
    }

    // From the newest computation to the oldest; a handled one changes places
    // with the last and is dropped, so none is skipped or visited twice.
    void updateComputation() override {
        for (std::size_t index = computations_.size(); index-- > 0;) {
            Computation& computation = computations_[index];
            bool handled = computation.done;
            if (not handled && computation.minTime < computation.ai->getElapsedTime()) {
                if (auto move = computation.ai->getComputedMove()) {
                    Callback const callback = computation.callback;
                    handled = true;
                    callback(*move);
                }
            }
            if (handled) {
                std::swap(computations_[index], computations_.back());
                computations_.pop_back();
            }
        }
    }

private:
    std::vector<Computation> computations_;
};

} // namespace engine::core
