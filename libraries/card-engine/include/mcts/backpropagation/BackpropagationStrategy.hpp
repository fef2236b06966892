#pragma once

namespace mcts::backpropagation {

// Adds the result of one play-out to the path from a leaf to the root.
template <class NodeT, class Normalizer>
class BackpropagationStrategy : public Normalizer {
public:
    using NodeType = NodeT;
    using StateType = typename NodeT::StateType;

    virtual ~BackpropagationStrategy() = default;

    virtual void update(NodeT& leaf, StateType const& finalState) const = 0;
};

} // namespace mcts::backpropagation
