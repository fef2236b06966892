/*
 * Sets up the tree search that picks a move for Thirteen and wraps it as an AI. createAi() keeps a
 * copy of the parameters, and each decision builds a fresh search from them, so no tree is carried
 * from one move to the next.
 */
#include "gui/thirteen/Ai.hpp"

#include "engine/utility/Memory.hpp"

namespace engine::thirteen {

namespace {

constexpr float Exploration = 2.0f;

// Two moves are equal when both pass or both play exactly the same cards.
bool sameMove(Action const& a, Action const& b) {
    // The hash alone can't tell moves apart: a lone Jack of Spades hashes to 0 just as a pass
    // does, while the masks differ.
    return a.getCollection().getMask() == b.getCollection().getMask();
}

} // namespace

TreeBuilder makeTreeBuilder(Parameter const& parameter) {
    auto builder = mcts::make_tree_builder(
        mcts::parallel::MajorSelection<Action>([](Action const& action) { return action.hash(); },
                                               sameMove),
        RandomizedNodeCreator(), mcts::selection::UpperConfidenceBound<SearchNode>(Exploration),
        mcts::backpropagation::MaximizeRewardDifference<SearchNode,
                                                        mcts::normalizer::ApproxSigmoid>(),
        mcts::selection::SelectMaxChild<SearchNode>());
    builder.setMaxTimeOut(parameter.maxTimeOut)
        .setMaxPlayOuts(parameter.maxPlayOuts)
        .setThreadCount(parameter.threadCount)
        .setSimulationCases(parameter.simulationCases)
        .setWorkers(parameter.workers);
    return builder;
}

core::GenericAi<State> createAi(Parameter const& parameter) {
    return core::GenericAi<State>(typename core::GenericAi<State>::MoveFunction(
        [parameter](State state, std::stop_token stop) {
            // The stop token goes into the search itself, so a decision can be ended while it
            // runs.
            Action const move =
                makeTreeBuilder(parameter).computeActions(state, parameter.log, stop);
            releaseFreeMemory(); // the decision's trees are gone
            return move;
        }));
}

} // namespace engine::thirteen
