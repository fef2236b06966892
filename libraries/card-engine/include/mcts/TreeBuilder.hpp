#pragma once

#include "engine/utility/WorkerPool.hpp"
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
    // Where the tasks after the first run: the pool's threads, or, without a
    // pool, a thread of its own each (made for this decision).
    TreeBuilder& setWorkers(engine::WorkerPool* workers) {
        workers_ = workers;
        return *this;
    }

    // The decision. A thread count or a number of searches of 0 counts as 1,
    // so the vote always has a move. With one task it runs on the calling
    // thread. Otherwise, with a worker pool, the first task runs on the calling
    // thread and the others on the pool's; without one every task runs on a
    // thread of its own. Each task has its own copy of the builder and of the
    // state. Once `stop` is requested every search ends after its current
    // batch and no task starts another search. The results are taken in task
    // order, whichever thread ran them.
    ActionType computeActions(StateType const& state, Log const& log,
                              std::stop_token const& stop = {}) const {
        std::uint32_t const threadCount = std::max<std::uint32_t>(threadCount_, 1);
        std::vector<ActionType> actions;
        actions.reserve(std::size_t{threadCount} * getSearchCount());
        auto const collect = [&actions](std::vector<ActionType> found) {
            for (ActionType& action : found) {
                actions.push_back(std::move(action));
            }
        };
        auto const task = [builder = *this, state, log, stop] {
            return builder.runSearches(state, log, stop);
        };
        if (threadCount == 1) {
            collect(task());
        } else if (workers_ != nullptr) {
            std::vector<engine::PooledTask<std::vector<ActionType>>> others;
            others.reserve(threadCount - 1);
            for (std::uint32_t other = 1; other < threadCount; ++other) {
                others.emplace_back(*workers_, task);
            }
            collect(task());
            for (auto& other : others) {
                collect(other.get());
            }
        } else {
            std::vector<std::future<std::vector<ActionType>>> tasks;
            tasks.reserve(threadCount);
            for (std::uint32_t each = 0; each < threadCount; ++each) {
                tasks.push_back(std::async(std::launch::async, task));
            }
            for (auto& each : tasks) {
                collect(each.get());
            }
        }
        return parallelPolicy_.choose(actions);
    }

    // One task: its searches, in order, each on a fresh tree and a fresh root.
    // Each search may overrun its share by a batch; so that the overruns do not
    // add up, no search runs past the task's whole time.
    std::vector<ActionType> runSearches(StateType const& state, Log const& log,
                                        std::stop_token const& stop) const {
        auto const deadline = TreeType::Clock::now() + maxTimeOut_;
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
                .setMaxTimeOut(getSearchTimeOut())
                .setDeadline(deadline);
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
    engine::WorkerPool* getWorkers() const { return workers_; }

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
    engine::WorkerPool* workers_ = nullptr;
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
