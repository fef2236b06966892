#pragma once

#include <mutex>

namespace stage {

// Guards the plugin manager, its plugins and their result listeners against
// results that the Java side delivers from other threads. Recursive, so a
// listener may replace itself.
std::recursive_mutex& pluginRegistryMutex();

} // namespace stage
