#pragma once

// Point-mode tags: the rule templates and the hand evaluators are chosen by them.

namespace engine::thirteen::points {

struct ScorePoints {};
struct CasinoPoints {};
struct CountCardPoints {};

} // namespace engine::thirteen::points
