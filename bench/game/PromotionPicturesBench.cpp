// What a configuration answer with 32 promotions of one 4000 x 4000 picture
// each (one PNG of about 60 KB, 2 MB in all, served from 127.0.0.1) costs
// the app: the pictures downloaded and stored while frames run, then the home
// scene cycling its promotion button through all of them (3 s each), drawn
// headless at the 1x art on a 480 x 320 window.
//
// Reported: the longest main-thread frame while the pictures arrive and
// while the button cycles, the median and longest of the frames in which it
// turned to the next promotion (against the median of the others), how long
// the pictures took to be stored, the resident memory at the end and its
// peak (the process's, which holds the benchmark's own 4000 x 4000 picture
// too), and the pixels of the live textures, in MiB. The view flushes each
// frame, so a frame's time holds its own drawing.
#include "BenchStage.h"
#include "Percentile.h"
#include "UXDialog.h"
#include "UXDialogManager.h"
#include "app/AppShell.h"
#include "common/LanguageSwitcher.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "config/Config.h"
#include "config/WebService.h"
#include "interfaces/home-scene/HomeScene.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/Texture.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ControlButton.h"
#include "stagetest/LoopbackServer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Promotions = 32;
constexpr int Side = 4000;

double residentMiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return static_cast<double>(resident) * 4096 / (1 << 20);
}

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A 4000 x 4000 picture of a few bands of colour: large in pixels, small
// in bytes.
std::string bigPng() {
    std::vector<uint8_t> pixels(static_cast<size_t>(Side) * Side * 4);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * Side + x) * 4];
            p[0] = static_cast<uint8_t>(y / 500 * 30);
            p[1] = static_cast<uint8_t>(x / 500 * 30);
            p[2] = 90;
            p[3] = 255;
        }
    }
    stage::RefPtr<stage::Image> image(new stage::Image());
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), Side, Side);
    const std::vector<uint8_t> png = image->encodePng();
    return {png.begin(), png.end()};
}

std::string answerFor(const stagetest::LoopbackServer& server) {
    std::string promotes;
    for (int id = 0; id < Promotions; ++id) {
        promotes += (id ? ", " : "") + std::string(R"({"ID": )") + std::to_string(id) +
                    R"(, "ImgUrls": [")" + server.url("/p" + std::to_string(id) + ".png") + "\"]}";
    }
    return R"({"Code": 0, "Info": {"Promotes": [)" + promotes + "]}}";
}

double frameMs(stage::Director& director) {
    const auto start = Clock::now();
    director.runFrame(1.0f / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The home scene's first dialogs (the daily reward) hold its timers: closed,
// as the user would.
void closeDialogsOver(stage::Director& director) {
    for (int frame = 0; frame < 3; ++frame) {
        director.runFrame(1.0f / 60);
    }
    while (ux::dialog::Dialog* dialog = ux::dialog::DialogManager::getInstance().getTopDialog()) {
        dialog->hide();
        for (int frame = 0; frame < 30; ++frame) {
            director.runFrame(1.0f / 60);
        }
    }
}

void BM_PromotionPictures(benchmark::State& state) {
    benchtest::BenchStage bench("bench-promote");
    if (!bench.error().empty()) {
        state.SkipWithError(bench.error().c_str());
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    kartoval::AppShell::loadSpriteSheets();
    kartoval::FileCipher cipher;
    cipher.setKeys("", "", "the benchmark's save key");
    kartoval::Preferences store(cipher);
    store.initialize();
    kartoval::LanguageSwitcher::getInstance().loadDictionary();
    director.runWithScene(stage::Scene::create());
    director.runFrame(1.0f / 60);

    const std::string png = bigPng();
    stagetest::LoopbackServer server;
    for (int id = 0; id < Promotions; ++id) {
        stagetest::HttpReply reply;
        reply.body = png;
        server.route("/p" + std::to_string(id) + ".png", reply);
    }
    std::vector<std::string> paths;
    for (int id = 0; id < Promotions; ++id) {
        paths.push_back(kartoval::imageCachePath(server.url("/p" + std::to_string(id) + ".png")));
    }
    const double before = residentMiB();
    double arrivalMax = 0;
    double cyclingMax = 0;
    std::vector<double> turnFrames;
    std::vector<double> otherFrames;
    double storedSeconds = 0;
    stage::LogCapture quiet;
    for (auto _ : state) {
        kartoval::Config::getInstance()->onUpdate(answerFor(server));
        kartoval::handleRemoteConfig();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::minutes(5);
        const auto stored = [&] {
            return std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
                return !kartoval::WebService::gI()->isDownloading(path) &&
                       std::filesystem::exists(path);
            });
        };
        while (!stored() && Clock::now() < deadline) {
            arrivalMax = std::max(arrivalMax, frameMs(director));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        storedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        stage::Scene* home = kartoval::HomeScene::readScene();
        if (!home) {
            state.SkipWithError("the home scene did not load");
            break;
        }
        director.replaceScene(home);
        closeDialogsOver(director);
        const auto* scene = dynamic_cast<kartoval::HomeScene*>(home->getChildren().front());
        const stage::ui::ControlButton* button = scene ? scene->getPromotionButton() : nullptr;
        int shown = button ? button->getTag() : -1;
        for (int frame = 0; frame < 60 * 3 * (Promotions + 1); ++frame) {
            const double ms = frameMs(director);
            cyclingMax = std::max(cyclingMax, ms);
            // The frames in which the button turned to the next promotion.
            if (button && button->getTag() != shown) {
                shown = button->getTag();
                turnFrames.push_back(ms);
            } else {
                otherFrames.push_back(ms);
            }
        }
    }
    state.counters["arrival_max_frame_ms"] = arrivalMax;
    state.counters["stored_s"] = storedSeconds;
    state.counters["cycling_max_frame_ms"] = cyclingMax;
    state.counters["turn_median_frame_ms"] = benchtest::percentile(turnFrames, 0.5);
    state.counters["turn_max_frame_ms"] =
        turnFrames.empty() ? 0 : *std::max_element(turnFrames.begin(), turnFrames.end());
    state.counters["other_median_frame_ms"] = benchtest::percentile(otherFrames, 0.5);
    state.counters["turns"] = static_cast<double>(turnFrames.size());
    state.counters["resident_start_MiB"] = before;
    state.counters["resident_end_MiB"] = residentMiB();
    state.counters["resident_peak_MiB"] = peakResidentMiB();
    double texturePixels = 0;
    for (const stage::Texture* texture : stage::Texture::liveTextures()) {
        texturePixels += static_cast<double>(texture->getPixelsWide()) * texture->getPixelsHigh();
    }
    state.counters["texture_MiB"] = texturePixels * 4 / (1 << 20);
    // The home scene goes while the store it reads is still there.
    director.replaceScene(stage::Scene::create());
    for (int i = 0; i < 3; ++i) {
        director.runFrame(1.0f / 60);
    }
}
BENCHMARK(BM_PromotionPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
