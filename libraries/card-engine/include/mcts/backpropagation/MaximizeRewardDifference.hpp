/*
 * Turns the final rewards into one value per seat first, then climbs the parent links from the
 * leaf to the root, so each node on the path costs one lookup and one visit.
 */
#pragma once

#include "engine/utility/Assert.hpp"
#include "engine/utility/StaticVector.hpp"
#include "mcts/backpropagation/BackpropagationStrategy.hpp"

#include <limits>

namespace mcts::backpropagation {

// Credits every node with the normalised value, for the seat whose move led
// to it, of its final reward plus the lowest final reward among the others.
template <class NodeT, class Normalizer>
class MaximizeRewardDifference final : public BackpropagationStrategy<NodeT, Normalizer> {
public:
    using StateType = typename NodeT::StateType;

    static constexpr unsigned MaxPlayerCount = 8;

    void update(NodeT& leaf, StateType const& finalState) const override {
        engine::SizeType const playerCount = finalState.getPlayerCount();
        // Both vectors below hold one entry per seat, so this is their capacity check.
        ENGINE_ASSERT(playerCount <= MaxPlayerCount);
        engine::StaticVector<float, MaxPlayerCount> rewards;
        for (engine::SizeType seat = 0; seat < playerCount; ++seat) {
            rewards.push_back(finalState.getReward(seat));
        }
        engine::StaticVector<float, MaxPlayerCount> values;
        for (engine::SizeType seat = 0; seat < playerCount; ++seat) {
            float lowestOther = std::numeric_limits<float>::max();
            for (engine::SizeType other = 0; other < playerCount; ++other) {
                if (other != seat && rewards[other] < lowestOther) {
                    lowestOther = rewards[other];
                }
            }
            values.push_back(Normalizer::normalize(lowestOther - (-rewards[seat])));
        }

        detail::NodeBase* node = &leaf;
        // The seat index of every node below the root must be less than the player count, since it
        // indexes `values` directly.
        while (not node->isRoot()) {
            node->addReward(values[node->getPlayerIndex()]);
            node->increaseVisitCount();
            node = node->getParent();
        }
        // No move led to the root, so it gets the visit but no reward; the upper confidence bound
        // still needs its count for ln N.
        node->increaseVisitCount();
    }
};

} // namespace mcts::backpropagation
