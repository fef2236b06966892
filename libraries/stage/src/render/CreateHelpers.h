#pragma once

#include <new>
#include <utility>

namespace stage {

// Allocates a node, runs the given initialiser on it and autoreleases it, or
// destroys it and gives null when the initialiser fails.
template <typename T, typename Initialiser>
T* createInitialised(Initialiser&& initialise) {
    T* object = new (std::nothrow) T();
    if (object && std::forward<Initialiser>(initialise)(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace stage
