// Main-thread time of the table's frames, drawn headless at the 1x art on a
// 480 x 320 window: while the cards are dealt, while the game is played
// (the user's seat plays its first legal move on its turn), and in the
// frames during which a computer seat searches at the highest difficulty.
// Reported per phase: the median and the 99th percentile of a frame, and the
// longest frame while a search runs, in milliseconds.
#include "BenchStage.h"
#include "ShippedResources.h"
#include "UXData.h"
#include "common/LanguageSwitcher.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ControlPanel.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
    return values[index];
}

engine::thirteen::ThirteenController* controller() {
    return dynamic_cast<engine::thirteen::ThirteenController*>(
        engine::core::ControllerManager::getInstance().getController().get());
}

void BM_TableFrames(benchmark::State& state) {
    benchtest::BenchStage bench("bench-table");
    if (!bench.error().empty()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (const resourcetest::SheetFrames& sheet : resourcetest::readManifestSheets()) {
        stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist);
    }
    kartoval::FileCipher cipher;
    cipher.setKeys("", "", "the benchmark's save key");
    kartoval::Preferences store(cipher);
    store.initialize();
    kartoval::LanguageSwitcher::getInstance().loadDictionary();
    ux::set<kartoval::data::DifficultyInfo>(5u);
    ux::set<kartoval::data::MoneyInfo>(100000000, 0u);

    std::vector<double> deal, play, search;
    for (auto _ : state) {
        kartoval::GameScene* table =
            kartoval::GameScene::openScene(true, engine::thirteen::PointMode::CountCard);
        table->getControlPanel()->setStore(&store);
        auto* user = table->getUserPlayer();
        bool begun = false;
        for (int frame = 0; frame < 60 * 60 * 4; ++frame) {
            const bool dealing = table->getControlPanel()->isDealing();
            begun = begun || dealing;
            // No state exists before the first deal starts.
            auto* game = begun ? controller() : nullptr;
            const bool over = game && game->getCurrentState().isOver();
            const auto next = game ? game->getCurrentState().getNextPlayerIndex() : 0;
            const bool searching = game && !dealing && !over && next != user->getPlayerIndex() &&
                                   !game->isWaiting() && !game->isPaused();
            if (user->isTurnActive() && game && next == user->getPlayerIndex() && !over &&
                !engine::core::ControllerManager::getInstance().getEventDispatcher()->getNextEvent()) {
                const auto moves = user->getLegalMoves();
                if (!moves.empty()) {
                    const auto& move = moves.size() > 1 ? moves[1] : moves[0];
                    if (move.getCollection().isEmpty()) {
                        user->pass();
                    } else {
                        user->play(move.getCollection());
                    }
                }
            }
            const auto start = Clock::now();
            director.runFrame(1.0f / 60);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (dealing ? deal : play).push_back(ms);
            if (searching) {
                search.push_back(ms);
            }
            if (over && table->getContinueButton()->isVisible()) {
                table->onContinueButtonPressed();
            }
        }
    }
    state.counters["deal_median_ms"] = percentile(deal, 0.5);
    state.counters["deal_p99_ms"] = percentile(deal, 0.99);
    state.counters["play_median_ms"] = percentile(play, 0.5);
    state.counters["play_p99_ms"] = percentile(play, 0.99);
    state.counters["search_median_ms"] = percentile(search, 0.5);
    state.counters["search_p99_ms"] = percentile(search, 0.99);
    state.counters["search_max_ms"] = percentile(search, 1.0);
    state.counters["search_frames"] = static_cast<double>(search.size());
    director.replaceScene(stage::Scene::create());
    for (int i = 0; i < 3; ++i) {
        director.runFrame(1.0f / 60);
    }
    kartoval::CardSprite::purgePool();
}
BENCHMARK(BM_TableFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
