#pragma once

namespace engine::thirteen {

// How points are counted; each selects a rule tag of `points`.
enum class PointMode : unsigned {
    Score = 0,
    Casino = 1,
    CountCard = 2,
};

} // namespace engine::thirteen
