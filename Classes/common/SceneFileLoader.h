#pragma once

// The scene-file loader of a game node class T: `SceneFileLoader<T>::loader(
// arguments...)` gives an autoreleased loader that takes the properties of
// the loader kind T names as `T::BaseLoader` (the toolkit's text, button or
// widget loader, ...) and makes every node with `T::create(arguments...)`.
// Register it in a fresh library under the class name the scene files use.

#include "UXGenericLoader.h"

namespace kartoval {

template <typename T>
struct SceneFileLoader {
    template <typename... Arguments>
    static auto* loader(Arguments... arguments) {
        return ux::GenericLoader<T, typename T::BaseLoader>::loader(arguments...);
    }
};

} // namespace kartoval
