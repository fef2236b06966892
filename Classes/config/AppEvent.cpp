/*
 * Names the cache file of a remote picture and tells from a file's leading bytes whether it can
 * serve as one. An entry's pictures go from URL to imageCachePath, from there to
 * looksLikeCachedPicture, and the answer is kept in the entry's images map.
 */
#include "config/AppEvent.h"

#include "UXMd5.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace kartoval {

std::string imageCachePath(const std::string& url) {
    const bool png = url.find_first_of(".png") != std::string::npos;
    return stage::FileUtils::getInstance().getWritablePath() + ux::generateMd5(url) +
           (png ? ".png" : ".jpg");
}

namespace {

// A PNG says its size in its first 24 bytes; a JPEG after its tables, well
// within this unless it carries large metadata.
constexpr size_t PictureHeaderBytes = 16 * 1024;

} // namespace

bool fitsPictureCache(const uint8_t* data, size_t size) {
    const stage::Image::Header header =
        stage::Image::readHeader(data, std::min(size, PictureHeaderBytes));
    return header.format != stage::Image::Format::Unknown && header.width <= RemotePictureSide &&
           header.height <= RemotePictureSide;
}

bool looksLikeCachedPicture(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::array<uint8_t, PictureHeaderBytes> head{};
    // A shorter file yields fewer bytes, and only those read are judged, not the zero padding.
    const size_t read = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    return fitsPictureCache(head.data(), read);
}

bool AppEvent::iSReadyForShow() {
    bool ready = true;
    for (auto& [url, stored] : images) {
        // A picture once found is not looked up on disk again; the loop runs on past a missing one
        // so that each flag is brought up to date.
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
