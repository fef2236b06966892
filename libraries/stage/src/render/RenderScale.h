#pragma once

namespace stage {

// Pixels per design point, as the director sets it (1 with no director).
float renderContentScale();

} // namespace stage
