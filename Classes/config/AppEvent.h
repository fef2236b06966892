#pragma once

// What the remote configuration announces: one announcement or promotion
// (`AppEvent`) with its pictures, and the version block (`AppVersion`) that
// holds the latest version, its update link and both lists of entries.
//
// The pictures live in the picture cache: the writable folder, the MD5 of the
// picture's URL and an extension (`imageCachePath`). A file there is always a
// whole picture of at most `RemotePictureSide` pixels a side: downloads are
// decoded and shrunk before they are renamed into place.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kartoval {

// The longest side, in pixels, of a picture kept in the cache. The home
// scene's promotion button shows its pictures in 50 x 50 points, which the
// largest art package (4 pixels a point) draws in 200 pixels; downloads are
// stored shrunk to fit.
constexpr int RemotePictureSide = 200;

// The cache file of the picture at `url`: the writable folder, the MD5 of the
// URL in lower-case hex and ".png" when the URL holds any of the characters
// '.', 'p', 'n' or 'g' (nearly every URL), else ".jpg". The name says nothing
// about the picture's format: readers recognise a picture by its bytes.
std::string imageCachePath(const std::string& url);

// Whether the bytes, read as the cache reads a file (its first 16 KiB, the
// header alone), declare a PNG or a JPEG that fits `RemotePictureSide`.
bool fitsPictureCache(const uint8_t* data, size_t size);

// Whether the file at `path` starts like a picture that fits the cache (a
// larger one, from before pictures were shrunk, is fetched again and stored
// shrunk).
bool looksLikeCachedPicture(const std::string& path);

struct AppEvent {
    int id = 0;
    std::string link;
    // Picture URL to whether it is in the cache.
    std::map<std::string, bool> images;
    std::string title;
    std::string content;
    int bonusAdd = 0;
    float bonusMulti = 1.0f;
    int eventType = 0;
    std::string bundleId;

    // Marks as stored every picture whose cache file holds a picture, then
    // tells whether all are stored (true without pictures).
    bool iSReadyForShow();
    // The cache path of the i-th picture in URL order; empty past the end.
    std::string getImgPath(size_t i) const;
};

struct AppVersion {
    std::string versionCode;
    bool mustUpdate = false;
    std::string updateUrl;
    std::map<int, AppEvent> events;
    std::map<int, AppEvent> promotes;
};

// The resource package for a screen-size class.
enum class ResourcesPackage { Iphone = 0, Iphonehd = 1, Ipadhd = 2 };

} // namespace kartoval
