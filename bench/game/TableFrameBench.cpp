// Whole frames of the table, drawn headless with the 2x art on a 960 x 640
// frame: 12,000 frames of 1/60 s, run at that pace on the wall clock (200 s
// for each set-up below), in which the cards are dealt, the game is
// played (the user's seat plays its second legal move on its turn, the next
// deal follows each game over) and the three computer seats think at the
// highest difficulty.
//
// A frame is timed to completion: the director's frame and then the wait for
// the driver to finish drawing it, so a software rasteriser's work counts in
// the frame that caused it. Mesa's llvmpipe fixes its thread count when a
// process first opens the driver, so each rasteriser set-up runs in a child
// process of this program: on the main thread (LP_NUM_THREADS=0, as CI runs
// it) and with the driver's own threads.
//
// Reported per phase (dealing, playing, the frames in which a computer seat
// searches), beside the targets: the median, 99th percentile and longest
// whole frame; the frames over 16.7 ms; the game's own main-thread work (the
// director's frame without the view's drawing) and the visit of the scene;
// how many frames were drawn in full, in part or not at all; the label
// pictures drawn and reused.
//
// TableOpening: the time to open the table from another scene (its scene
// files read, the frame that runs and draws it), and the scene files parsed
// and reused per opening.
#include "BenchStage.h"
#include "Percentile.h"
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
#include "stage/render/TextRasterizer.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/Reader.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int frameCount = 12000;
constexpr auto frameInterval = std::chrono::microseconds(16667);
constexpr double frameBudgetMs = 1000.0 / 60;
constexpr double p99TargetMs = 8;
constexpr double workTargetMs = 1;
// Names the file a child process writes its figures to.
constexpr const char* childVariable = "THIRTEEN_TABLE_FRAMES_RESULTS";

struct RasteriserSetUp {
    const char* name;
    const char* description;
    bool ownThreads;
};
constexpr RasteriserSetUp setUps[] = {
    {"main_thread", "rasteriser on the main thread (LP_NUM_THREADS=0)", false},
    {"own_threads", "rasteriser on its own threads (LP_NUM_THREADS unset)", true},
};

engine::thirteen::ThirteenController* controller() {
    return dynamic_cast<engine::thirteen::ThirteenController*>(
        engine::core::ControllerManager::getInstance().getController().get());
}

// What the child measures, by the names the parent reports.
using Figures = std::map<std::string, double>;

struct Samples {
    std::vector<double> deal, play, think, all, work, visit;
    int drawnWhole = 0, drawnInPart = 0, notDrawn = 0;
    double redrawnShare = 0; // of the frame's pixels, summed over frames
};

void addPhase(Figures& figures, const std::string& phase, const std::vector<double>& ms) {
    figures[phase + "_median_ms"] = benchtest::percentile(ms, 0.5);
    figures[phase + "_p99_ms"] = benchtest::percentile(ms, 0.99);
    figures[phase + "_max_ms"] = benchtest::percentile(ms, 1.0);
    figures[phase + "_frames"] = static_cast<double>(ms.size());
}

Figures summarise(const Samples& samples) {
    Figures figures;
    addPhase(figures, "deal", samples.deal);
    addPhase(figures, "play", samples.play);
    addPhase(figures, "think", samples.think);
    addPhase(figures, "all", samples.all);
    figures["over_budget_frames"] = static_cast<double>(std::count_if(
        samples.all.begin(), samples.all.end(), [](double ms) { return ms > frameBudgetMs; }));
    figures["work_p99_ms"] = benchtest::percentile(samples.work, 0.99);
    figures["work_max_ms"] = benchtest::percentile(samples.work, 1.0);
    figures["visit_p99_ms"] = benchtest::percentile(samples.visit, 0.99);
    figures["drawn_whole_frames"] = samples.drawnWhole;
    figures["drawn_in_part_frames"] = samples.drawnInPart;
    figures["not_drawn_frames"] = samples.notDrawn;
    figures["redrawn_share"] = samples.redrawnShare / static_cast<double>(samples.all.size());
    return figures;
}

// What a table needs around it: a writable folder, a 2x headless view, the
// sheets, the stored values (the highest difficulty, chips for every stake).
class TableStage {
public:
    TableStage() : store_(cipher_) {
        if (!bench_.error().empty()) {
            return;
        }
        for (const resourcetest::SheetFrames& sheet : resourcetest::readManifestSheets()) {
            stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist);
        }
        cipher_.setKeys("", "", "the benchmark's save key");
        store_.initialize();
        kartoval::LanguageSwitcher::getInstance().loadDictionary();
        ux::set<kartoval::data::DifficultyInfo>(5u);
        ux::set<kartoval::data::MoneyInfo>(100000000, 0u);
    }
    ~TableStage() {
        leaveTable();
        kartoval::CardSprite::purgePool();
    }
    TableStage(const TableStage&) = delete;
    TableStage& operator=(const TableStage&) = delete;

    bool ready() const { return bench_.error().empty(); }
    stage::OffscreenView& view() { return *bench_.view(); }

    kartoval::GameScene* openTable() {
        kartoval::GameScene* table =
            kartoval::GameScene::openScene(true, engine::thirteen::PointMode::CountCard);
        table->getControlPanel()->setStore(&store_);
        return table;
    }
    static void leaveTable() {
        stage::Director& director = stage::Director::getInstance();
        director.replaceScene(stage::Scene::create());
        for (int i = 0; i < 3; ++i) {
            director.runFrame(1.0f / 60);
        }
    }

private:
    benchtest::BenchStage bench_{"bench-table", resourcetest::packages().front()};
    kartoval::FileCipher cipher_;
    kartoval::Preferences store_;
};

// The table played for frameCount frames in this process.
Figures playTable() {
    TableStage tableStage;
    if (!tableStage.ready()) {
        return {};
    }
    stage::Director& director = stage::Director::getInstance();
    stage::OffscreenView* view = &tableStage.view();
    Samples samples;
    const stage::TextRasterizer& text = stage::TextRasterizer::getInstance();
    const size_t picturesDrawn = text.sharedPicturesDrawn();
    const size_t picturesFound = text.sharedPicturesFound();
    kartoval::GameScene* table = tableStage.openTable();
    auto* user = table->getUserPlayer();
    bool begun = false;
    for (int frame = 0; frame < frameCount; ++frame) {
        const bool dealing = table->getControlPanel()->isDealing();
        begun = begun || dealing;
        // No state exists before the first deal starts.
        auto* game = begun ? controller() : nullptr;
        const bool over = game && game->getCurrentState().isOver();
        const auto next = game ? game->getCurrentState().getNextPlayerIndex() : 0;
        const bool thinking = game && !dealing && !over && next != user->getPlayerIndex() &&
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
        view->finishDrawing();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Frames come at the app's pace: the computer seats think on the
        // wall clock meanwhile.
        std::this_thread::sleep_until(start + frameInterval);
        const stage::FramePhaseTimes& phases = director.getLastFramePhaseTimes();
        // The first frame builds the table; it is not one of the table's frames.
        if (frame == 0) {
            continue;
        }
        samples.all.push_back(ms);
        (dealing ? samples.deal : samples.play).push_back(ms);
        if (thinking) {
            samples.think.push_back(ms);
        }
        samples.work.push_back(phases.work() * 1000);
        const stage::DrawTimes& drawn = view->getLastDrawTimes();
        samples.visit.push_back(drawn.visit * 1000);
        switch (drawn.redraw) {
        case stage::FrameRedraw::Full:
            ++samples.drawnWhole;
            break;
        case stage::FrameRedraw::InPart:
            ++samples.drawnInPart;
            break;
        case stage::FrameRedraw::Nothing:
            ++samples.notDrawn;
            break;
        }
        samples.redrawnShare += static_cast<double>(drawn.redrawnPixels) / (960.0 * 640.0);
        if (over && table->getContinueButton()->isVisible()) {
            table->onContinueButtonPressed();
        }
    }
    Figures figures = summarise(samples);
    figures["label_pictures_drawn"] =
        static_cast<double>(text.sharedPicturesDrawn() - picturesDrawn);
    figures["label_pictures_reused"] =
        static_cast<double>(text.sharedPicturesFound() - picturesFound);
    return figures;
}

bool writeFigures(const Figures& figures, const std::string& path) {
    std::ofstream out(path);
    for (const auto& [name, value] : figures) {
        out << name << ' ' << value << '\n';
    }
    return static_cast<bool>(out);
}

Figures readFigures(const std::string& path) {
    Figures figures;
    std::ifstream in(path);
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        figures[name] = value;
    }
    return figures;
}

// Runs this program again for one set-up; its figures come back in a file.
Figures measureInChild(const RasteriserSetUp& setUp) {
    char path[] = "/tmp/bench-table-figures-XXXXXX";
    const int file = ::mkstemp(path);
    if (file < 0) {
        return {};
    }
    ::close(file);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        if (!variable.starts_with("LP_NUM_THREADS=") && !variable.starts_with(childVariable)) {
            variables.push_back(variable);
        }
    }
    if (!setUp.ownThreads) {
        variables.push_back("LP_NUM_THREADS=0");
    }
    variables.push_back(std::string(childVariable) + "=" + path);
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--benchmark_filter=^BM_TableFrames/") + setUp.name + "/";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's own report would repeat the parent's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    Figures figures;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) ==
        0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            figures = readFigures(path);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unlink(path);
    return figures;
}

void printPhase(const Figures& f, const char* label, const std::string& phase) {
    std::printf("  %-10s %8.0f %8.2f %8.2f %8.2f   p99 < %.0f ms\n", label, f.at(phase + "_frames"),
                f.at(phase + "_median_ms"), f.at(phase + "_p99_ms"), f.at(phase + "_max_ms"),
                p99TargetMs);
}

void printFigures(const RasteriserSetUp& setUp, const Figures& f) {
    std::printf("\nTable frames at 960 x 640, %s:\n", setUp.description);
    std::printf("  %-10s %8s %8s %8s %8s   target\n", "whole", "frames", "median", "p99", "max");
    printPhase(f, "dealing", "deal");
    printPhase(f, "playing", "play");
    printPhase(f, "thinking", "think");
    std::printf("  frames over 16.7 ms: %.0f of %.0f   (target: none)\n",
                f.at("over_budget_frames"), f.at("all_frames"));
    std::printf(
        "  game's own main-thread work: p99 %.3f ms, max %.2f ms   (target: p99 < %.0f ms)\n",
        f.at("work_p99_ms"), f.at("work_max_ms"), workTargetMs);
    std::printf("  visit of the scene: p99 %.3f ms\n", f.at("visit_p99_ms"));
    std::printf("  frames drawn whole %.0f, in part %.0f, not at all %.0f; %.1f%% of the pixels "
                "drawn a frame\n",
                f.at("drawn_whole_frames"), f.at("drawn_in_part_frames"), f.at("not_drawn_frames"),
                100 * f.at("redrawn_share"));
    std::printf("  label pictures: %.0f drawn, %.0f reused\n", f.at("label_pictures_drawn"),
                f.at("label_pictures_reused"));
    std::fflush(stdout);
}

void BM_TableFrames(benchmark::State& state, const RasteriserSetUp& setUp) {
    const char* resultsPath = std::getenv(childVariable);
    Figures figures;
    for (auto _ : state) {
        if (resultsPath) {
            figures = playTable();
            if (figures.empty() || !writeFigures(figures, resultsPath)) {
                state.SkipWithError("the table could not be played headless");
                return;
            }
        } else {
            figures = measureInChild(setUp);
        }
    }
    if (figures.empty()) {
        state.SkipWithError("the child process measured nothing");
        return;
    }
    for (const char* name : {"deal_p99_ms", "play_p99_ms", "think_p99_ms", "all_max_ms",
                             "over_budget_frames", "work_p99_ms"}) {
        state.counters[name] = figures.at(name);
    }
    if (!resultsPath) {
        printFigures(setUp, figures);
    }
}

// Opening the table from another scene: reading its scene files and the
// frame that makes it the running scene and draws it, to completion.
void BM_TableOpening(benchmark::State& state) {
    TableStage tableStage;
    if (!tableStage.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    const stage::scenefile::DocumentCacheCounts before =
        stage::scenefile::Reader::sharedDocumentCounts();
    for (auto _ : state) {
        tableStage.openTable();
        director.runFrame(1.0f / 60);
        tableStage.view().finishDrawing();
        state.PauseTiming();
        TableStage::leaveTable();
        state.ResumeTiming();
    }
    const stage::scenefile::DocumentCacheCounts after =
        stage::scenefile::Reader::sharedDocumentCounts();
    const double openings = static_cast<double>(state.iterations());
    state.counters["files_parsed"] = static_cast<double>(after.parsed - before.parsed) / openings;
    state.counters["files_reused"] = static_cast<double>(after.found - before.found) / openings;
}
BENCHMARK(BM_TableOpening)->Iterations(20)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
    for (const RasteriserSetUp& setUp : setUps) {
        benchmark::RegisterBenchmark((std::string("BM_TableFrames/") + setUp.name).c_str(),
                                     BM_TableFrames, setUp)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
