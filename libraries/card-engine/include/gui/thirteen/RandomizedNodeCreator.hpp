#pragma once

#include "engine/thirteen/State.hpp"
#include "mcts/NodeCreator.hpp"

namespace engine::thirteen {

// The root of one search: the position with the hands the seat to move cannot
// see dealt anew at random. Every other seat keeps its card count; the seat to
// move, the table, the flags, the points and the turn stay as they are.
class RandomizedNodeCreator : public mcts::NodeCreator<State> {
public:
    // Deals in which some seat holds an instant win are dealt again, at most
    // this many times. The last deal is then kept without that test, since a
    // hand given by hand may make every deal fail.
    static constexpr unsigned MaxRedeals = 64;

    mcts::Node<State> createNode(State const& state) const override;
};

} // namespace engine::thirteen
