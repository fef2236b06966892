#pragma once

#include "mcts/Node.hpp"

namespace mcts {

// Makes the root of one search from the position to search.
template <class State>
class NodeCreator {
public:
    using NodeType = Node<State>;

    virtual ~NodeCreator() = default;

    virtual NodeType createNode(State const& state) const = 0;
};

} // namespace mcts
