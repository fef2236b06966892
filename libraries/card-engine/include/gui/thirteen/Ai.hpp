#pragma once

#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/utility/WorkerPool.hpp"
#include "gui/core/GenericAi.hpp"
#include "gui/thirteen/RandomizedNodeCreator.hpp"
#include "mcts/Log.hpp"
#include "mcts/TreeBuilder.hpp"
#include "mcts/backpropagation/MaximizeRewardDifference.hpp"
#include "mcts/normalizer/ApproxSigmoid.hpp"
#include "mcts/parallel/MajorSelection.hpp"
#include "mcts/selection/SelectMaxChild.hpp"
#include "mcts/selection/UpperConfidenceBound.hpp"

#include <chrono>
#include <cstdint>

namespace engine::thirteen {

// The budget of one decision.
struct Parameter {
    std::chrono::milliseconds maxTimeOut{1000}; // shared out among one task's searches
    std::uint32_t threadCount = 4;              // parallel tasks
    std::uint32_t simulationCases = 10;         // searches per task, one after the other
    std::uint32_t maxPlayOuts = 50000;          // cap of one search
    mcts::Log log;
    // The threads of the parallel tasks after the first (which runs on the
    // decision's own thread); null: threads made for each decision.
    WorkerPool* workers = nullptr;
};

using SearchNode = mcts::Node<State>;
using TreeBuilder = mcts::TreeBuilder<
    mcts::parallel::MajorSelection<Action>, RandomizedNodeCreator,
    mcts::selection::UpperConfidenceBound<SearchNode>,
    mcts::backpropagation::MaximizeRewardDifference<SearchNode, mcts::normalizer::ApproxSigmoid>,
    mcts::selection::SelectMaxChild<SearchNode>>;

// The search of one decision, configured from the budget.
TreeBuilder makeTreeBuilder(Parameter const& parameter);

// An AI, not yet started, whose move function runs that search on the state
// it is given, then gives the memory its trees took back to the system. It
// keeps its own copy of the budget.
core::GenericAi<State> createAi(Parameter const& parameter);

} // namespace engine::thirteen
