// Start-up's loading of the sprite sheets: "pack-" + n for n = 0, 1, ... until
// one is missing, through the frame cache, with the 2x art the game loads.
// Reported: the time of one whole load, the texture memory of the sheets (GPU
// side; the platform layer keeps the same pixels again in memory to upload
// them after a lost context) and the size of the shipped resources on disk.
#include "ShippedResources.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Loaded {
    int sheets = 0;
    double textureBytes = 0;
};

Loaded loadSheetsAsStartUpDoes() {
    Loaded loaded;
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    for (int n = 0;; ++n) {
        const std::string plist = "pack-" + std::to_string(n) + ".plist";
        if (files.fullPathForFilename(plist).empty() ||
            !cache.addSpriteFramesWithFile(plist, "pack-" + std::to_string(n) + ".png")) {
            break;
        }
        ++loaded.sheets;
    }
    return loaded;
}

double textureBytesOfSheets(int sheets) {
    double bytes = 0;
    for (int n = 0; n < sheets; ++n) {
        // Cached under the picture's name, as start-up hands it to the frame cache.
        const stage::Texture* texture = stage::TextureCache::getInstance().getTextureForKey(
            "pack-" + std::to_string(n) + ".png");
        if (texture) {
            bytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
        }
    }
    return bytes;
}

double bytesOnDisk(const std::string& folder) {
    double bytes = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            bytes += static_cast<double>(item.file_size());
        }
    }
    return bytes;
}

void clearCaches() {
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    stage::FileUtils::getInstance().purgeCachedEntries();
}

void LoadAllSheets(benchmark::State& state) {
    stage::RefPtr<stage::OffscreenView> view = stage::OffscreenView::create({960, 640});
    if (!view) {
        state.SkipWithError("no EGL surfaceless context");
        return;
    }
    stage::Director::getInstance().setView(view.get());
    stage::Director::getInstance().setContentScaleFactor(2.0f);
    resourcetest::useGameSearchPaths(resourcetest::packages().front());
    Loaded loaded;
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        loaded = loadSheetsAsStartUpDoes();
    }
    const double mib = 1024.0 * 1024.0;
    state.counters["sheets"] = loaded.sheets;
    state.counters["frames"] = static_cast<double>(stage::SpriteFrameCache::getInstance().size());
    state.counters["texture_MiB"] = textureBytesOfSheets(loaded.sheets) / mib;
    state.counters["resources_MiB"] = bytesOnDisk(resourcetest::resourceRoot()) / mib;
    clearCaches();
    stage::Director::getInstance().end();
    stage::Director::getInstance().runFrame(1.0f / 60);
}
BENCHMARK(LoadAllSheets)->Unit(benchmark::kMillisecond)->Iterations(20);

// The PNG decoding alone, without GL: the share of the load that the pictures'
// size and compression decide.
void DecodeSheetPictures(benchmark::State& state) {
    resourcetest::useGameSearchPaths(resourcetest::packages().front());
    std::vector<std::string> paths;
    for (int n = 0;; ++n) {
        const std::string path = stage::FileUtils::getInstance().fullPathForFilename(
            "pack-" + std::to_string(n) + ".png");
        if (path.empty()) {
            break;
        }
        paths.push_back(path);
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            stage::RefPtr<stage::Image> image(new stage::Image());
            image->release(); // the RefPtr holds the only reference
            benchmark::DoNotOptimize(image->initWithImageFile(path));
        }
    }
    state.counters["sheets"] = static_cast<double>(paths.size());
}
BENCHMARK(DecodeSheetPictures)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
