#pragma once

#include "stage/base/Ref.h"
#include "stage/render/Texture.h"

#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace stage {

class Image;

// Textures by key: a picture file's full path, or a name the caller chooses
// (a URL) for pictures held only in memory. Every name that reaches one file
// (relative through the search paths, or full) gives that file's one texture.
// Main thread, except the decoding `addImageAsync` hands to a worker.
class TextureCache {
public:
    using ImageDone = std::function<void(Texture*)>;

    static TextureCache& getInstance();

    // The cached texture of the file, else decodes and caches it; null (logged)
    // when the file is missing or not a picture. A texture made from a file
    // keeps no copy of its pixels: a new context decodes the file again.
    Texture* addImage(const std::string& path);
    // Decodes the file on a worker thread; the texture is made on the main
    // thread when the main-thread queue next runs after the decode, and handed
    // to `done` (null when the file is missing or not a picture). Asking for
    // the file meanwhile (`addImage`) waits for that decode instead of
    // decoding again, and then calls `done` first. A file already cached is
    // handed to `done` at once.
    void addImageAsync(const std::string& path, ImageDone done);
    // Makes every texture still being decoded now (waiting for the decodes).
    void finishAsyncImages();
    bool hasAsyncImages() const { return !pending_.empty(); }

    // A texture of the image, cached under the key (a texture already there
    // wins). It keeps a copy of the pixels, since no file can give them again.
    Texture* addImage(Image* image, const std::string& key);
    // By the key it was cached under, or by any name of its file.
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Drops every texture, and forgets the decodes in flight (their `done`
    // is not called).
    void removeAllTextures();
    // Drops the textures that nothing but the cache holds; returns how many.
    size_t removeUnusedTextures();
    size_t size() const { return textures_.size(); }

    // A new GL context: uploads every live texture again.
    void reloadAll();
    void abandonAll();

private:
    struct Pending {
        std::future<RefPtr<Image>> decoded;
        std::vector<ImageDone> done;
    };

    TextureCache();
    ~TextureCache();
    // The key of a picture file: its full path, or empty when there is none.
    static std::string fileKey(const std::string& path);
    Texture* findKey(const std::string& key) const;
    Texture* addDecoded(const std::string& key, Image* image);
    // Makes the texture of a decode in flight (waiting for it) and calls its `done`s.
    Texture* finishAsync(const std::string& key);

    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, Pending> pending_;
};

} // namespace stage
