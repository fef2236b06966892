#include "config/AppEvent.h"

#include "UXMd5.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"

#include <array>
#include <cstdio>
#include <iterator>

namespace kartoval {

std::string imageCachePath(const std::string& url) {
    const bool png = url.find_first_of(".png") != std::string::npos;
    return stage::FileUtils::getInstance().getWritablePath() + ux::generateMd5(url) +
           (png ? ".png" : ".jpg");
}

bool looksLikeCachedPicture(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::array<uint8_t, 8> head{};
    const size_t read = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    return stage::Image::detectFormat(head.data(), read) != stage::Image::Format::Unknown;
}

bool AppEvent::iSReadyForShow() {
    bool ready = true;
    for (auto& [url, stored] : images) {
        if (!stored) {
            stored = looksLikeCachedPicture(imageCachePath(url));
        }
        ready = ready && stored;
    }
    return ready;
}

std::string AppEvent::getImgPath(size_t i) const {
    if (i >= images.size()) {
        return {};
    }
    return imageCachePath(std::next(images.begin(), static_cast<std::ptrdiff_t>(i))->first);
}

} // namespace kartoval
