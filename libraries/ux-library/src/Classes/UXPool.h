#pragma once

// A pool of engine objects, so that often-made nodes (card sprites) are
// reused instead of made anew. `pop` hands out a free instance, or a new one
// from the creator. An instance comes back to the free queue, recycled, when
// its user pushes it or when the unused check finds that nothing but the
// pool holds it any more (checked at every `pop`). An instance is always in
// exactly one of the two lists, so it is never handed out twice.
//
// A handed-out instance carries one autoreleased reference for the rest of
// the frame, as a newly made engine object does: until the frame ends it is
// not taken for unused, even before its user has added it anywhere.

#include "stage/base/Ref.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace ux {

template <typename T>
class Pool {
public:
    using Creator = std::function<T*()>;
    using Recycler = std::function<void(T*)>;
    using UnusedCheck = std::function<bool(T*)>;

    // The default check: only the pool's own reference holds the instance.
    Pool(Creator creator, Recycler recycler)
        : Pool(std::move(creator), std::move(recycler),
               [](T* instance) { return instance->getReferenceCount() == 1; }) {}
    Pool(Creator creator, Recycler recycler, UnusedCheck unusedCheck)
        : creator_(std::move(creator)), recycler_(std::move(recycler)),
          unusedCheck_(std::move(unusedCheck)) {}

    // Null only when the creator fails.
    T* pop() {
        check_for_unused_instances();
        if (free_.empty()) {
            T* made = creator_ ? creator_() : nullptr;
            if (!made) {
                return nullptr;
            }
            free_.emplace_back(made);
        }
        stage::RefPtr<T> instance = std::move(free_.front());
        free_.pop_front();
        T* handed = instance.get();
        handed->retain();
        handed->autorelease();
        handedOut_.push_back(std::move(instance));
        return handed;
    }

    // Takes an instance back (recycling it first when asked). An instance
    // that is already free is left as it is.
    void push(T* instance, bool recycle) {
        if (!instance || isFree(instance)) {
            return;
        }
        // The handed-out list may hold the last reference (its user let the
        // instance go before pushing it): keep it alive across the move.
        stage::RefPtr<T> kept(instance);
        auto handed = std::find(handedOut_.begin(), handedOut_.end(), instance);
        if (handed != handedOut_.end()) {
            handedOut_.erase(handed);
        }
        if (recycle && recycler_) {
            recycler_(instance);
        }
        free_.push_back(std::move(kept));
    }

    // Takes back, recycled, every handed-out instance the check finds unused.
    void check_for_unused_instances() {
        std::vector<stage::RefPtr<T>> unused;
        auto kept = std::stable_partition(
            handedOut_.begin(), handedOut_.end(),
            [this](const stage::RefPtr<T>& instance) { return !unusedCheck_(instance.get()); });
        std::move(kept, handedOut_.end(), std::back_inserter(unused));
        handedOut_.erase(kept, handedOut_.end());
        for (const stage::RefPtr<T>& instance : unused) {
            if (recycler_) {
                recycler_(instance.get());
            }
            free_.push_back(instance);
        }
    }

    size_t freeCount() const { return free_.size(); }
    size_t handedOutCount() const { return handedOut_.size(); }

private:
    bool isFree(const T* instance) const {
        return std::find(free_.begin(), free_.end(), instance) != free_.end();
    }

    std::deque<stage::RefPtr<T>> free_;
    std::vector<stage::RefPtr<T>> handedOut_;
    Creator creator_;
    Recycler recycler_;
    UnusedCheck unusedCheck_;
};

} // namespace ux
