// The tree search and the AI driver: play-outs per second of one search and
// of a whole decision, decision latency against the budget, the main thread's
// cost of polling, and the memory one decision takes at its peak.

#include "CountingAllocator.hpp"
#include "FreshDeals.hpp"
#include "engine/thirteen/State.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/GenericAiPack.hpp"
#include "gui/core/Scheduler.hpp"
#include "gui/thirteen/Ai.hpp"
#include "gui/thirteen/ThirteenController.hpp"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using engine::thirteen::Action;
using engine::thirteen::Parameter;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::ThirteenController;
using Clock = std::chrono::steady_clock;

std::vector<State> freshDeals(std::size_t count) {
    return bench::freshDeals(PointMode::CountCard, count);
}

// The Thirteen search with a final selection that also counts the play-outs.
struct CountingFinalSelection : mcts::selection::SelectionStrategy<engine::thirteen::SearchNode> {
    std::shared_ptr<std::atomic<std::uint64_t>> playOuts =
        std::make_shared<std::atomic<std::uint64_t>>(0);

    engine::thirteen::SearchNode* select(engine::thirteen::SearchNode& root) const override {
        *playOuts += root.getVisitCount();
        return mcts::selection::SelectMaxChild<engine::thirteen::SearchNode>().select(root);
    }
};

auto countingBuilder(Parameter const& parameter, CountingFinalSelection const& counter) {
    auto const thirteen = engine::thirteen::makeTreeBuilder(parameter);
    auto builder = mcts::make_tree_builder(
        mcts::parallel::MajorSelection<Action>([](Action const& action) { return action.hash(); },
                                               [](Action const& a, Action const& b) {
                                                   return a.getCollection().getMask() ==
                                                          b.getCollection().getMask();
                                               }),
        engine::thirteen::RandomizedNodeCreator(),
        mcts::selection::UpperConfidenceBound<engine::thirteen::SearchNode>(2.0f),
        mcts::backpropagation::MaximizeRewardDifference<engine::thirteen::SearchNode,
                                                        mcts::normalizer::ApproxSigmoid>(),
        counter);
    builder.setMaxTimeOut(thirteen.getMaxTimeOut())
        .setMaxPlayOuts(thirteen.getMaxPlayOuts())
        .setThreadCount(thirteen.getThreadCount())
        .setSimulationCases(thirteen.getSimulationCases());
    return builder;
}

// Play-outs per second of whole searches from fresh deals.
void measurePlayOuts(benchmark::State& state, Parameter const& parameter) {
    auto const deals = freshDeals(64);
    CountingFinalSelection counter;
    auto const builder = countingBuilder(parameter, counter);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.computeActions(deals[next++ % deals.size()], {}));
    }
    state.counters["playouts/s"] =
        benchmark::Counter(static_cast<double>(*counter.playOuts), benchmark::Counter::kIsRate);
}

// One search on one thread, 3000 play-outs each.
void BM_OneSearchFromAFreshDeal(benchmark::State& state) {
    Parameter parameter;
    parameter.maxTimeOut = std::chrono::hours(1);
    parameter.threadCount = 1;
    parameter.simulationCases = 1;
    parameter.maxPlayOuts = 3000;
    measurePlayOuts(state, parameter);
}
BENCHMARK(BM_OneSearchFromAFreshDeal)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole decision as the table makes it at a budget of 100 ms: 4 tasks of
// 5 searches each.
void BM_WholeDecisionFromAFreshDeal(benchmark::State& state) {
    measurePlayOuts(state, ThirteenController::makeParameter(100ms));
}
BENCHMARK(BM_WholeDecisionFromAFreshDeal)->Unit(benchmark::kMillisecond)->UseRealTime();

// From `computeMove` until the move can be taken, at the table's budgets
// (24, 50, 100, 200 and 400 ms: difficulties 1 to 5 at normal speed). The
// counters give the median and the worst time over the budget, in percent.
void BM_DecisionLatency(benchmark::State& state) {
    auto const budget = std::chrono::milliseconds(state.range(0));
    auto const deals = freshDeals(64);
    std::vector<double> overruns;
    std::size_t next = 0;
    for (auto _ : state) {
        auto ai = engine::thirteen::createAi(ThirteenController::makeParameter(budget));
        auto const start = Clock::now();
        ai.computeMove(deals[next++ % deals.size()]);
        while (ai.isComputing()) {
            std::this_thread::sleep_for(100us);
        }
        auto const took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        overruns.push_back(100.0 * (took - static_cast<double>(budget.count())) /
                           static_cast<double>(budget.count()));
        benchmark::DoNotOptimize(ai.getComputedMove());
    }
    std::sort(overruns.begin(), overruns.end());
    state.counters["median_over_%"] = overruns[overruns.size() / 2];
    state.counters["worst_over_%"] = overruns.back();
}
BENCHMARK(BM_DecisionLatency)
    ->Arg(24)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame's tick of the scheduler on the main thread, with the AI pack's
// poll, while decisions search one after the other. The counters give the
// 99th percentile and the worst tick, and the worst tick that handed a move
// over (it takes the move and lets the finished task's thread go).
void BM_PollWhileSearching(benchmark::State& state) {
    auto& scheduler = *engine::core::ControllerManager::getInstance().getScheduler();
    auto const deals = freshDeals(8);
    engine::core::GenericAiPack<State> pack;
    std::size_t next = 0;
    int delivered = 0;
    auto startDecision = [&] {
        auto ai = std::make_unique<engine::core::GenericAi<State>>(
            engine::thirteen::createAi(ThirteenController::makeParameter(100ms)));
        ai->computeMove(deals[next++ % deals.size()]);
        pack.compute(
            std::move(ai), [&delivered](Action const&) { ++delivered; }, 0ms);
    };
    std::vector<double> ticks;
    double worstDelivery = 0;
    startDecision();
    for (auto _ : state) {
        int const before = delivered;
        auto const start = Clock::now();
        scheduler.process(16ms);
        double const took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (delivered != before) {
            worstDelivery = std::max(worstDelivery, took);
            startDecision();
        } else {
            ticks.push_back(took);
        }
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["p99_us"] = ticks[ticks.size() * 99 / 100];
    state.counters["worst_us"] = ticks.back();
    state.counters["worst_delivery_us"] = worstDelivery;
    state.counters["decisions"] = delivered;
    pack.stop();
    scheduler.process(16ms);
}
BENCHMARK(BM_PollWhileSearching)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Dropping a decision that still searches: the wait for its threads.
void BM_DropARunningDecision(benchmark::State& state) {
    auto const deals = freshDeals(8);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ai = std::make_unique<engine::core::GenericAi<State>>(
            engine::thirteen::createAi(ThirteenController::makeParameter(std::chrono::hours(1))));
        ai->computeMove(deals[next++ % deals.size()]);
        std::this_thread::sleep_for(20ms);
        state.ResumeTiming();
        ai.reset();
    }
}
BENCHMARK(BM_DropARunningDecision)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak of the bytes in use during one decision at the table's largest
// budget (400 ms), above what was in use before it.
void BM_PeakMemoryOfOneDecision(benchmark::State& state) {
    auto const deals = freshDeals(16);
    std::size_t next = 0;
    std::int64_t worst = 0;
    for (auto _ : state) {
        auto const builder = engine::thirteen::makeTreeBuilder(
            ThirteenController::makeParameter(std::chrono::milliseconds(state.range(0))));
        auto const& deal = deals[next++ % deals.size()];
        auto const before = bench::resetPeakBytes();
        benchmark::DoNotOptimize(builder.computeActions(deal, {}));
        worst = std::max(worst, bench::peakBytes() - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemoryOfOneDecision)
    ->Arg(100)
    ->Arg(400)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
