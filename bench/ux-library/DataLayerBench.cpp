// The data layer as the table uses it: about 100 typed reads per deal and 3
// to 5 writes per move, with 40 data ids kept by one persisting handler and
// one observer that only hears writes.

#include "UXData.h"

#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

struct Chips : ux::DataInfo<3, long long> {};
struct BestScore : ux::DataInfo<17, int, unsigned> {};

// Keeps the texts of 40 data ids, keyed like the save document ("<id><key>").
class Store {
public:
    Store() : handler_(0), observer_(ux::DataHandler::LowestPriority) {
        for (unsigned id = 0; id < 40; ++id) {
            values_[std::to_string(id)] = std::to_string(id * 1000);
            values_[std::to_string(id) + "___2"] = std::to_string(id);
        }
        handler_
            .setCallback([this](unsigned id, const std::string& key, const std::string& value) {
                values_[ux::toString(id, key)] = value;
            })
            .setCallback([this](unsigned id, const std::string& key, std::string& value) {
                auto found = values_.find(ux::toString(id, key));
                if (found == values_.end()) {
                    return false;
                }
                value = found->second;
                return true;
            });
        observer_.setCallback(
            [this](unsigned, const std::string&, const std::string&) { ++changes_; });
    }

private:
    ux::DataHandler handler_;
    ux::DataHandler observer_;
    std::unordered_map<std::string, std::string> values_;
    long changes_ = 0;
};

void BM_DataLayerTypedRead(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::get<Chips>());
    }
}
BENCHMARK(BM_DataLayerTypedRead);

void BM_DataLayerKeyedRead(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::get<BestScore>(2u));
    }
}
BENCHMARK(BM_DataLayerKeyedRead);

void BM_DataLayerTypedWrite(benchmark::State& state) {
    Store store;
    long long chips = 1000000;
    for (auto _ : state) {
        ux::set<Chips>(++chips);
    }
}
BENCHMARK(BM_DataLayerTypedWrite);

} // namespace
