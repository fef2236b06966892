#pragma once

#include "stage/math/Geometry.h"

namespace stage {

// Pixels per design point, as the director sets it (1 with no director).
float renderContentScale();
// The window in design points, as the director has it.
Size renderWindowSize();

} // namespace stage
