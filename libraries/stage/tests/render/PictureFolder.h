/*
 * Writes single-colour PNG files into a directory of its own and points the shared FileUtils at
 * it. The settings are global, so objects whose lifetimes overlap must be destroyed in reverse
 * order of creation, or a stale search is put back.
 */
#pragma once

#include "render/Owned.h"
#include "stage/math/Geometry.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace stagetest {

// A folder of pictures in the temporary folder, and the file layer's only
// place to look while it lives (as the resource root); the earlier search
// comes back when it goes.
class PictureFolder {
public:
    // The three settings are saved in the initialiser list, before the body overwrites them.
    PictureFolder()
        : root_(files().getResourceRoot()), searchPaths_(files().getSearchPaths()),
          resolutionOrder_(files().getResolutionOrder()) {
        // The process id separates test processes running side by side, and the counter separates
        // objects within one process.
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                ("stage-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(path_);
        files().setResourceRoot(path_.string() + "/");
        files().setSearchPaths({});
        files().setResolutionOrder({});
    }

    ~PictureFolder() {
        files().setResourceRoot(root_);
        files().setSearchPaths(searchPaths_);
        files().setResolutionOrder(resolutionOrder_);
        std::error_code error;
        // The error_code overload reports failure without throwing, as a destructor must not
        // throw.
        std::filesystem::remove_all(path_, error);
    }

    // A copy would restore the settings and delete the folder a second time.
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // A PNG of one colour; returns its full path.
    std::string write(const std::string& name, int width, int height, stage::Color4B colour) {
        std::vector<uint8_t> pixels;
        for (int pixel = 0; pixel < width * height; ++pixel) {
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        }
        auto image = stage::makeOwned<stage::Image>();
        EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
        const std::filesystem::path file = path_ / name;
        // The name may contain subfolders, such as "cards/a.png", which must exist before saving.
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(image->saveToFile(file.string()));
        return file.string();
    }

    const std::filesystem::path& path() const { return path_; }

private:
    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }

    std::filesystem::path path_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutionOrder_;
};

} // namespace stagetest
