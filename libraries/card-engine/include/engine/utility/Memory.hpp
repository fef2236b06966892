#pragma once

namespace engine {

// Gives the pages that freed memory still holds back to the system. The
// searches free their trees on the threads that grew them, into those
// threads' allocator arenas, which would otherwise keep the pages for good.
void releaseFreeMemory() noexcept;

} // namespace engine
