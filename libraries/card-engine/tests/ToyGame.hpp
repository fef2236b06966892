/*
 * Supplies the position type, the root creator and the strategy aliases needed to run the tree
 * search on this game. Pile holds the whole position: applyAction() advances it and records the
 * mover and the move, which getReward() and PileNodeCreator later read. applyRandomAction() draws
 * from the same list that getActions() offers, so random play stays within the rules.
 */
#pragma once

// A tiny game for the generic tree search: three seats take turns taking one
// or two stones from a pile; whoever takes the last stone wins 2 and the
// others lose 1 each. Small enough to reason about every position.

#include "engine/core/Types.hpp"
#include "mcts/Node.hpp"
#include "mcts/NodeCreator.hpp"
#include "mcts/backpropagation/MaximizeRewardDifference.hpp"
#include "mcts/normalizer/ApproxSigmoid.hpp"
#include "mcts/parallel/MajorSelection.hpp"
#include "mcts/selection/SelectMaxChild.hpp"
#include "mcts/selection/UpperConfidenceBound.hpp"

#include <random>
#include <vector>

namespace test {

struct Take {
    unsigned stones = 0; // 0 only before the first move

    bool operator==(Take const&) const = default;
};

class Pile {
public:
    static constexpr engine::SizeType Seats = 3;

    // A larger maxTake widens the tree: Pile(10, 0, 3) gives the root three moves instead of two.
    explicit Pile(unsigned stones, engine::SizeType nextPlayerIndex = 0, unsigned maxTake = 2)
        : stones_(stones), maxTake_(maxTake), nextPlayerIndex_(nextPlayerIndex) {}

    unsigned getStones() const { return stones_; }

    bool isTerminal() const { return stones_ == 0; }
    engine::SizeType getPlayerCount() const { return Seats; }
    engine::SizeType getNextPlayerIndex() const { return nextPlayerIndex_; }
    engine::SizeType getLastPlayerIndex() const { return lastPlayerIndex_; }
    Take const& getLastAction() const { return lastAction_; }

    // Rewards exist only once the pile is empty, and after a last move they sum to zero: 2 - 1 -
    // 1.
    float getReward(engine::SizeType seat) const {
        if (not isTerminal()) {
            return 0.0f;
        }
        return seat == lastPlayerIndex_ ? 2.0f : -1.0f;
    }

    std::vector<Take> getActions() const {
        std::vector<Take> actions;
        // The second bound matters near the end: with one stone left only Take{1} is offered, and
        // an empty pile offers nothing.
        for (unsigned take = 1; take <= maxTake_ && take <= stones_; ++take) {
            actions.push_back(Take{take});
        }
        return actions;
    }

    // The move must come from getActions(): the count is unsigned, so taking more than is left
    // would wrap around. The mover is saved before the turn passes on.
    void applyAction(Take const& action) {
        stones_ -= action.stones;
        lastAction_ = action;
        lastPlayerIndex_ = nextPlayerIndex_;
        nextPlayerIndex_ = (nextPlayerIndex_ + 1) % Seats;
    }

    // Call this only while stones remain, since an empty move list has no valid range to draw
    // from. The generator is per thread, so parallel searches share no random state.
    void applyRandomAction() {
        thread_local std::minstd_rand engine(std::random_device{}());
        auto const actions = getActions();
        std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);
        applyAction(actions[pick(engine)]);
    }

private:
    unsigned stones_;
    unsigned maxTake_;
    engine::SizeType nextPlayerIndex_;
    engine::SizeType lastPlayerIndex_ = engine::NullPlayerIndex;
    Take lastAction_;
};

using PileNode = mcts::Node<Pile>;

// The root is the position itself: nothing is hidden in this game.
class PileNodeCreator : public mcts::NodeCreator<Pile> {
public:
    PileNode createNode(Pile const& pile) const override {
        return PileNode::createRootNode(pile.getLastPlayerIndex(), pile.getLastAction(), pile);
    }
};

// Two votes count as the same move when they take the same number of stones; that number also
// serves as the hash.
inline mcts::parallel::MajorSelection<Take> takeVote() {
    return {[](Take const& take) { return take.stones; },
            [](Take const& a, Take const& b) {
                return a == b;
            }};
}

using PileSelection = mcts::selection::UpperConfidenceBound<PileNode>;
using PileBackpropagation =
    mcts::backpropagation::MaximizeRewardDifference<PileNode, mcts::normalizer::ApproxSigmoid>;
using PileFinalSelection = mcts::selection::SelectMaxChild<PileNode>;

} // namespace test
