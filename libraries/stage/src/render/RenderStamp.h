#pragma once

#include <cstdint>

namespace stage {

// A number never handed out before in this process. Textures, programs and
// program states take a new one whenever what they draw may have changed, so
// the renderer tells frames apart by these numbers rather than by addresses,
// which a new object may reuse.
uint64_t nextRenderStamp();

} // namespace stage
