#pragma once

// What the game's benchmarks draw on: a fresh writable folder (removed at the
// end), the game's resources of one package on its search paths (the 1x art
// unless told), and a headless 480 x 320 window at that package's scale. When either cannot be had,
// `error()` says why and the benchmark skips.

#include "ShippedResources.h"
#include "stage/base/Ref.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchtest {

class BenchStage {
public:
    explicit BenchStage(const char* name,
                        const resourcetest::Package& package = resourcetest::packages().back()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error_ = "no temporary folder";
            return;
        }
        folder_ = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(folder_);
        resourcetest::useGameSearchPaths(package);
        view_ =
            stage::OffscreenView::create({480 * package.contentScale, 320 * package.contentScale});
        if (!view_) {
            error_ = "no headless GL context";
            return;
        }
        stage::Director& director = stage::Director::getInstance();
        director.setView(view_.get());
        director.setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director.setContentScaleFactor(package.contentScale);
    }

    // The scene shown last goes (a few frames for what it left behind), then
    // the folder.
    ~BenchStage() {
        if (view_) {
            stage::Director& director = stage::Director::getInstance();
            director.replaceScene(stage::Scene::create());
            for (int i = 0; i < 3; ++i) {
                director.runFrame(1.0f / 60);
            }
        }
        if (!folder_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder_, error);
        }
    }

    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    const std::string& error() const { return error_; }
    stage::OffscreenView* view() const { return view_.get(); }

private:
    std::string folder_;
    stage::RefPtr<stage::OffscreenView> view_;
    std::string error_;
};

} // namespace benchtest
