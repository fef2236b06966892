#pragma once

namespace mcts::selection {

// Picks one child of a node.
template <class NodeT>
class SelectionStrategy {
public:
    using NodeType = NodeT;

    virtual ~SelectionStrategy() = default;

    virtual NodeT* select(NodeT& node) const = 0;
};

} // namespace mcts::selection
