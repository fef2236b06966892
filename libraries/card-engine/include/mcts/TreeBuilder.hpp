#pragma once

#include "mcts/Log.hpp"
#include "mcts/Tree.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <stop_token>
#include <utility>
#include <vector>

namespace mcts {

// Configures a decision: `threadCount` parallel tasks each run
// `simulationCases` independent searches one after the other, each on its own
// root from the node creator and with its share of the time; the parallel
// policy combines their moves.
template <class ParallelPolicy, class NodeCreator, class Selection, class Backpropagation,
          class FinalSelection>
class TreeBuilder {
public:
    using NodeType = typename Selection::NodeType;
    using StateType = typename NodeType::StateType;
    using ActionType = typename NodeType::ActionType;
    using TreeType = Tree<NodeType, Selection, Backpropagation, FinalSelection>;

    TreeBuilder() = default;
    TreeBuilder(ParallelPolicy policy, NodeCreator creator, Selection selection,
                Backpropagation backpropagation, FinalSelection finalSelection)
        : parallelPolicy_(std::move(policy)), nodeCreator_(std::move(creator)),
          selectionStrategy_(std::move(selection)),
          backpropagationStrategy_(std::move(backpropagation)),
          finalSelectionStrategy_(std::move(finalSelection)) {}

    TreeBuilder& setParallelPolicy(ParallelPolicy const& policy) {
        parallelPolicy_ = policy;
        return *this;
    }
    TreeBuilder& setNodeCreator(NodeCreator const& creator) {
        nodeCreator_ = creator;
        return *this;
    }
    TreeBuilder& setSelectionStrategy(Selection const& strategy) {
        selectionStrategy_ = strategy;
        return *this;
    }
    TreeBuilder& setBackpropagationStrategy(Backpropagation const& strategy) {
        backpropagationStrategy_ = strategy;
        return *this;
    }
    TreeBuilder& setFinalSelectionStrategy(FinalSelection const& strategy) {
        finalSelectionStrategy_ = strategy;
        return *this;
    }
    TreeBuilder& setMaxTimeOut(std::chrono::milliseconds maxTimeOut) {
        maxTimeOut_ = maxTimeOut;
        return *this;
    }
    TreeBuilder& setMaxPlayOuts(std::uint32_t maxPlayOuts) {
        maxPlayOuts_ = maxPlayOuts;
        return *this;
    }
    TreeBuilder& setThreadCount(std::uint32_t threadCount) {
        threadCount_ = threadCount;
        return *this;
    }
    TreeBuilder& setSimulationCases(std::uint32_t simulationCases) {
        simulationCases_ = simulationCases;
        return *this;
    }

    // The decision. A thread count or a number of searches of 0 counts as 1,
    // so the vote always has a move. With one task it runs on the calling
    // thread; otherwise every task runs on a thread of its own, on its own copy
    // of the builder and of the state. Once `stop` is requested every search
    // ends after its current batch and no task starts another search.
    ActionType computeActions(StateType const& state, Log const& log,
                              std::stop_token const& stop = {}) const {
        std::uint32_t const threadCount = std::max<std::uint32_t>(threadCount_, 1);
        auto const policy = threadCount == 1 ? std::launch::deferred : std::launch::async;
        std::vector<std::future<std::vector<ActionType>>> tasks;
        tasks.reserve(threadCount);
        for (std::uint32_t task = 0; task < threadCount; ++task) {
            tasks.push_back(std::async(policy, [builder = *this, state, log, stop] {
                return builder.runSearches(state, log, stop);
            }));
        }
        std::vector<ActionType> actions;
        actions.reserve(std::size_t{threadCount} * getSearchCount());
        for (auto& task : tasks) {
            for (ActionType& action : task.get()) {
                actions.push_back(std::move(action));
            }
        }
        return parallelPolicy_.choose(actions);
    }

    // One task: its searches, in order, each on a fresh tree and a fresh root.
    std::vector<ActionType> runSearches(StateType const& state, Log const& log,
                                        std::stop_token const& stop) const {
        std::uint32_t const searchCount = getSearchCount();
        std::vector<ActionType> actions;
        actions.reserve(searchCount);
        for (std::uint32_t search = 0; search < searchCount; ++search) {
            if (search > 0 && stop.stop_requested()) {
                break;
            }
            TreeType tree;
            tree.setSelectionStrategy(selectionStrategy_)
                .setBackpropagationStrategy(backpropagationStrategy_)
                .setFinalSelectionStrategy(finalSelectionStrategy_)
                .setMaxPlayOuts(maxPlayOuts_)
                .setMaxTimeOut(getSearchTimeOut());
            actions.push_back(tree.computeAction(nodeCreator_.createNode(state), log, stop));
        }
        return actions;
    }

    // Each search's share of the time, truncated toward zero.
    std::chrono::milliseconds getSearchTimeOut() const {
        return std::chrono::milliseconds(maxTimeOut_.count() /
                                         static_cast<std::int64_t>(getSearchCount()));
    }

    std::chrono::milliseconds getMaxTimeOut() const { return maxTimeOut_; }
    std::uint32_t getMaxPlayOuts() const { return maxPlayOuts_; }
    std::uint32_t getThreadCount() const { return threadCount_; }
    std::uint32_t getSimulationCases() const { return simulationCases_; }

private:
    std::uint32_t getSearchCount() const { return std::max<std::uint32_t>(simulationCases_, 1); }

    ParallelPolicy parallelPolicy_;
    NodeCreator nodeCreator_;
    Selection selectionStrategy_;
    Backpropagation backpropagationStrategy_;
    FinalSelection finalSelectionStrategy_;
    std::chrono::milliseconds maxTimeOut_{0};
    std::uint32_t maxPlayOuts_ = 0;
    std::uint32_t threadCount_ = 0;
    std::uint32_t simulationCases_ = 0;
};

template <class ParallelPolicy, class NodeCreator, class Selection, class Backpropagation,
          class FinalSelection>
TreeBuilder<ParallelPolicy, NodeCreator, Selection, Backpropagation, FinalSelection>
make_tree_builder(ParallelPolicy const& policy, NodeCreator const& creator,
                  Selection const& selection, Backpropagation const& backpropagation,
                  FinalSelection const& finalSelection) {
    return {policy, creator, selection, backpropagation, finalSelection};
}

} // namespace mcts
