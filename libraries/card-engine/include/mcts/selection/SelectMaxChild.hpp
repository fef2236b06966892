#pragma once

#include "mcts/selection/SelectionStrategy.hpp"

namespace mcts::selection {

// The child with the highest win rate: the move a search returns.
template <class NodeT>
class SelectMaxChild final : public SelectionStrategy<NodeT> {
public:
    NodeT* select(NodeT& node) const override {
        return node.bestChildBy([](NodeT const& child) { return child.getWinRate(); });
    }
};

} // namespace mcts::selection
