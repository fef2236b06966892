/*
 * Scores each child by its mean reward plus a bonus that shrinks as the child itself is visited
 * more, and returns the child with the highest score; a node not yet expanded is expanded instead.
 */
#pragma once

#include "engine/utility/Assert.hpp"
#include "mcts/selection/SelectionStrategy.hpp"

#include <cmath>

namespace mcts::selection {

// Descends by the upper confidence bound w/n + C·sqrt(ln N / n).
template <class NodeT>
class UpperConfidenceBound final : public SelectionStrategy<NodeT> {
public:
    static constexpr float DefaultExploration = 2.0f;

    explicit UpperConfidenceBound(float exploration = DefaultExploration) noexcept
        : exploration_(exploration) {}

    float getExploration() const noexcept { return exploration_; }

    NodeT* select(NodeT& node) const override {
        if (not node.isExpanded()) {
            return node.expand();
        }
        // The same for all children of the node, so the logarithm is taken once per selection.
        double const logVisits =
            std::log(static_cast<double>(static_cast<float>(node.getVisitCount())));
        double const exploration = exploration_;
        return node.bestChildBy([logVisits, exploration](NodeT const& child) {
            unsigned const visitCount = child.getVisitCount();
            ENGINE_ASSERT(visitCount > 0);
            float const inverse = 1.0f / static_cast<float>(visitCount);
            float const exploitation = child.getReward() * inverse;
            // With N = 10, n = 4, a reward sum of 3 and C = 2 this is 0.75 + 2·sqrt(2.303 / 4),
            // about 2.27.
            return static_cast<float>(exploitation + exploration * std::sqrt(logVisits * inverse));
        });
    }

private:
    float exploration_;
};

} // namespace mcts::selection
