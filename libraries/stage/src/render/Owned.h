#pragma once

#include "stage/base/Ref.h"

#include <new>
#include <utility>

namespace stage {

// Allocates and initialises an object held only by the returned pointer, for
// objects the layer keeps for itself (no trip through the autorelease pool).
template <typename T, typename... Args>
RefPtr<T> makeOwned(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) {
        return nullptr;
    }
    RefPtr<T> owned(object);
    object->release();
    if (!object->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return owned;
}

} // namespace stage
