// The stored values on this machine's disk: a typed read answered from the
// document, the user's tagged balance, the main thread's cost of one write
// (the replacement itself, temporary file, flush, two renames, folder flush,
// runs on the store's writer thread), of the four writes of one move of a
// count-card game one by one and in one batch, one write waited for until it
// is durable, and the start-up load of a save file with 60 values and a
// saved game.
#include "Percentile.h"
#include "UXData.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "engine/thirteen/StateBuilder.hpp"
#include "stage/platform/FileUtils.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace data = kartoval::data;
using engine::thirteen::PointMode;

kartoval::GameData gameUnderWay() {
    engine::thirteen::StateBuilder builder(PointMode::CountCard);
    builder.setDealSeeds({5, 6});
    engine::thirteen::State state = builder.build();
    for (int move = 0; move < 9; ++move) {
        state.applyAction(state.getActions().front());
    }
    kartoval::GameData game;
    game.setThirteenState(state);
    game.setGameMode(PointMode::CountCard);
    for (unsigned int seat = 0; seat < 4; ++seat) {
        game.setPlayerProfile(seat, kartoval::PlayerProfile::AllProfiles[seat]);
    }
    return game;
}

// A save file in a fresh folder of this machine's temporary disk, holding 60
// values and a saved count-card game, written by a first launch.
class SavedValues {
public:
    SavedValues() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-stored-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(folder_);
        cipher_.setKeys("", "", "a save key of the benchmark's own");
        launch();
        for (unsigned int id = 0; id <= data::LastId; ++id) {
            if (id != 12 && id != 13 && id != 25 && id != 33 && id != data::Money &&
                id != data::SavedScoreGame) {
                ux::detail::set0(id, "", "1");
            }
        }
        for (unsigned int seat = 0; seat < 4; ++seat) {
            ux::set<data::MoneyInfo>(250000 + seat, seat);
        }
        for (unsigned int seat = 4; seat < 27; ++seat) { // filler up to 60 keys
            ux::detail::set0(data::Money, "___" + std::to_string(seat), "0");
        }
        store_->saveGame(PointMode::CountCard, gameUnderWay());
    }
    ~SavedValues() {
        store_.reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    void launch() {
        store_.reset();
        store_ = std::make_unique<kartoval::Preferences>(cipher_);
        store_->initialize();
    }
    kartoval::Preferences& store() { return *store_; }

private:
    std::string folder_;
    kartoval::FileCipher cipher_;
    std::unique_ptr<kartoval::Preferences> store_;
};

// Runs the work once per iteration and reports the main thread's time per
// iteration: median, 99th percentile and slowest, in microseconds.
template <typename Work>
void timeEachOnTheMainThread(benchmark::State& state, Work work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        work();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["p50_us"] = benchtest::percentile(micros, 0.5);
    state.counters["p99_us"] = benchtest::percentile(micros, 0.99);
    state.counters["max_us"] = benchtest::percentile(micros, 1.0);
}

void BM_TypedRead(benchmark::State& state) {
    SavedValues values;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::get<data::DifficultyInfo>());
    }
}
BENCHMARK(BM_TypedRead);

void BM_UserBalanceRead(benchmark::State& state) {
    SavedValues values;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::get<data::MoneyInfo>(0u));
    }
}
BENCHMARK(BM_UserBalanceRead);

void BM_WriteOneValue(benchmark::State& state) {
    SavedValues values;
    unsigned int wins = 0;
    timeEachOnTheMainThread(state, [&] { ux::set<data::WinsInfo>(++wins); });
}
BENCHMARK(BM_WriteOneValue)->Unit(benchmark::kMillisecond);

// One write and the wait until the file holds it: the replacement's own
// cost, which the main thread no longer pays per write.
void BM_WriteOneValueUntilDurable(benchmark::State& state) {
    SavedValues values;
    unsigned int wins = 0;
    timeEachOnTheMainThread(state, [&] {
        ux::set<data::WinsInfo>(++wins);
        values.store().waitForWrites();
    });
}
BENCHMARK(BM_WriteOneValueUntilDurable)->Unit(benchmark::kMillisecond);

// What one move of a count-card game writes: the saved game and its flag,
// and the balances of the two seats whose points changed.
void BM_WritesOfOneMove(benchmark::State& state) {
    SavedValues values;
    const kartoval::GameData game = gameUnderWay();
    timeEachOnTheMainThread(state, [&] {
        values.store().saveGame(PointMode::CountCard, game);
        ux::getAndSet<data::MoneyInfo>([](long long& chips) { chips -= 2000; }, 1u);
        ux::getAndSet<data::MoneyInfo>([](long long& chips) { chips += 2000; }, 0u);
    });
}
BENCHMARK(BM_WritesOfOneMove)->Unit(benchmark::kMillisecond);

// The same writes grouped in one batch: one replace of the file.
void BM_WritesOfOneMoveInOneBatch(benchmark::State& state) {
    SavedValues values;
    const kartoval::GameData game = gameUnderWay();
    timeEachOnTheMainThread(state, [&] {
        kartoval::Preferences::Batch move(values.store());
        values.store().saveGame(PointMode::CountCard, game);
        ux::getAndSet<data::MoneyInfo>([](long long& chips) { chips -= 2000; }, 1u);
        ux::getAndSet<data::MoneyInfo>([](long long& chips) { chips += 2000; }, 0u);
    });
}
BENCHMARK(BM_WritesOfOneMoveInOneBatch)->Unit(benchmark::kMillisecond);

void BM_StartUpLoad(benchmark::State& state) {
    SavedValues values;
    state.counters["values"] = static_cast<double>(values.store().getGameData().size());
    for (auto _ : state) {
        values.launch();
        benchmark::DoNotOptimize(ux::get<data::BackgroundInfo>());
    }
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMicrosecond);

} // namespace
