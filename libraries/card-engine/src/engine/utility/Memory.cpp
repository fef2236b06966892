/*
 * Hands free heap memory back to the system under glibc; elsewhere the call does nothing.
 */
#include "engine/utility/Memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void releaseFreeMemory() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
