// The game state in the tree search's inner loop: random play-outs from a
// fresh deal, the size of a state copy, and the string-map form.

#include "FreshDeals.hpp"
#include "engine/thirteen/State.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

using engine::thirteen::PointMode;
using engine::thirteen::State;

using bench::freshDeals;

void BM_RandomPlayOutFromAFreshDeal(benchmark::State& state) {
    auto const deals = freshDeals(PointMode::CountCard, 1024);
    std::size_t next = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        State playOut = deals[next++ % deals.size()];
        while (not playOut.isTerminal()) {
            playOut.playRandomMove();
            ++moves;
        }
        benchmark::DoNotOptimize(playOut);
    }
    state.counters["play-outs/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/play-out"] =
        static_cast<double>(moves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RandomPlayOutFromAFreshDeal);

void BM_StateCopy(benchmark::State& state) {
    auto const deal = freshDeals(PointMode::CountCard, 1).front();
    for (auto _ : state) {
        State copy = deal;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = sizeof(State);
}
BENCHMARK(BM_StateCopy);

// A state from the middle of a game, so that every entry has a real value.
State midGame() {
    auto state = freshDeals(PointMode::CountCard, 1).front();
    for (int move = 0; move < 12 && not state.isTerminal(); ++move) {
        state.playRandomMove();
    }
    return state;
}

void BM_Save(benchmark::State& state) {
    auto const position = midGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(position.save());
    }
}
BENCHMARK(BM_Save);

void BM_Load(benchmark::State& state) {
    auto const map = midGame().save();
    for (auto _ : state) {
        State loaded;
        benchmark::DoNotOptimize(loaded.load(map));
    }
}
BENCHMARK(BM_Load);

} // namespace
