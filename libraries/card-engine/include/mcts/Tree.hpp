#pragma once

#include "mcts/Log.hpp"

#include <chrono>
#include <cstdint>
#include <stop_token>

namespace mcts {

// One search: grows a tree from a root within a time and play-out budget and
// returns the move of the best child of the root.
template <class NodeT, class Selection, class Backpropagation, class FinalSelection>
class Tree {
public:
    using NodeType = NodeT;
    using StateType = typename NodeT::StateType;
    using ActionType = typename NodeT::ActionType;

    // Play-outs between two looks at the clock and at the stop request.
    static constexpr std::uint32_t BatchSize = 30;

    Tree& setMaxPlayOuts(std::uint32_t maxPlayOuts) {
        maxPlayOuts_ = maxPlayOuts;
        return *this;
    }
    Tree& setMaxTimeOut(std::chrono::milliseconds maxTimeOut) {
        maxTimeOut_ = maxTimeOut;
        return *this;
    }
    Tree& setSelectionStrategy(Selection const& strategy) {
        selectionStrategy_ = strategy;
        return *this;
    }
    Tree& setBackpropagationStrategy(Backpropagation const& strategy) {
        backpropagationStrategy_ = strategy;
        return *this;
    }
    Tree& setFinalSelectionStrategy(FinalSelection const& strategy) {
        finalSelectionStrategy_ = strategy;
        return *this;
    }

    // Runs batches of play-outs until the budget is spent, the cap is reached
    // or a stop is requested; at least one batch always runs, so the root has
    // a child to choose. The clock and the stop request are read only between
    // batches.
    ActionType computeAction(NodeT root, [[maybe_unused]] Log const& log,
                             std::stop_token const& stop = {}) {
        using Clock = std::chrono::steady_clock;
        auto const start = Clock::now();
        auto const budget = std::chrono::microseconds(maxTimeOut_);
        std::uint32_t count = 0;
        do {
            for (std::uint32_t step = 0; step < BatchSize; ++step) {
                fourSteps(root);
            }
            if (budget < Clock::now() - start || stop.stop_requested()) {
                break;
            }
            count += BatchSize;
        } while (count < maxPlayOuts_);
        return finalSelectionStrategy_.select(root)->getAction();
    }

    // One play-out: select, expand, simulate, backpropagate.
    void fourSteps(NodeT& root) {
        NodeT* node = select(root);
        node = expand(*node);
        backpropagation(*node, simulate(*node));
    }

    NodeT* select(NodeT& node) const {
        NodeT* current = &node;
        while (current->isExpanded() && not current->isTerminal()) {
            current = selectionStrategy_.select(*current);
        }
        return current;
    }

    NodeT* expand(NodeT& node) const { return node.isTerminal() ? &node : node.expand(); }

    StateType simulate(NodeT const& node) const {
        StateType state = node.getState();
        while (not state.isTerminal()) {
            state.applyRandomAction();
        }
        return state;
    }

    void backpropagation(NodeT& node, StateType const& finalState) const {
        backpropagationStrategy_.update(node, finalState);
    }

private:
    std::uint32_t maxPlayOuts_ = 0;
    std::chrono::milliseconds maxTimeOut_{0};
    Selection selectionStrategy_;
    Backpropagation backpropagationStrategy_;
    FinalSelection finalSelectionStrategy_;
};

} // namespace mcts
