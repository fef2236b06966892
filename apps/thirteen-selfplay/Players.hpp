#pragma once

#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/State.hpp"

#include <random>

namespace selfplay {

// A uniformly random legal move of the seat to move.
engine::thirteen::Action randomMove(engine::thirteen::State const& state, std::mt19937& random);

// The lowest legal play of the seat to move (its highest card lowest, then the
// fewest cards); a pass only when there is no play.
engine::thirteen::Action greedyMove(engine::thirteen::State const& state);

} // namespace selfplay
