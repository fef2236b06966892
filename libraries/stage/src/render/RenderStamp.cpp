/*
 * Counts up from 1; the atomic add gives concurrent callers different numbers.
 */
#include "render/RenderStamp.h"

#include <atomic>

namespace stage {

uint64_t nextRenderStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace stage
