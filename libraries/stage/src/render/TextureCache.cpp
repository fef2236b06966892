/*
 * Keeps textures by key, where a file's key is its absolute, normalised path, and loads files
 * either at once or through a decode on another thread. Only the decoding leaves the main thread:
 * the worker posts a completion to the main-thread queue, and that makes the texture and runs the
 * callbacks. A synchronous request for a file still being decoded takes over its pending entry and
 * waits, and the completion posted later finds nothing left to do.
 */
#include "stage/render/TextureCache.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"

#include <filesystem>

namespace stage {
namespace {

// On any thread: the picture of a file, or null (logged). No autorelease,
// which belongs to the main thread.
RefPtr<Image> decodeFile(const std::string& fullPath) {
    RefPtr<Image> image(new Image());
    image->release(); // the RefPtr holds the only reference
    if (!image->initWithImageFile(fullPath)) {
        return nullptr;
    }
    return image;
}

} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // Made first, so destroyed after this cache: a decode still running at
    // exit, which the cache's destruction waits for, reads files and posts
    // to the main-thread queue.
    FileUtils::getInstance();
    MainThreadQueue::getInstance();
    Director::getInstance().addSceneGoneHook([this] { removeUnusedTextures(); });
}

TextureCache::~TextureCache() = default;

// Absolute, so that it reads the file again wherever the resource root is
// (a relative root gives relative full paths).
std::string TextureCache::fileKey(const std::string& path) {
    // An empty result means that the file was not found, and callers use it as their failure test.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        return fullPath;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fullPath, error);
    // Normalising lets "/res/a/../b.png" and "/res/b.png" share one texture. If the absolute path
    // cannot be had, the full path serves as it is.
    return (error ? std::filesystem::path(fullPath) : absolute).lexically_normal().string();
}

Texture* TextureCache::findKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

Texture* TextureCache::addImage(const std::string& path) {
    const std::string key = fileKey(path);
    if (key.empty()) {
        logAt(LogLevel::Warning, "image: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    if (Texture* cached = findKey(key)) {
        return cached;
    }
    // Joins the running decode instead of reading the file twice; the callbacks waiting for it run
    // inside this call.
    if (pending_.count(key) != 0) {
        return finishAsync(key);
    }
    RefPtr<Image> image = decodeFile(key);
    return image ? addDecoded(key, image.get()) : nullptr;
}

// `done` may run before this returns, when the texture is cached or the file is not found;
// otherwise it runs later from finishAsync. It gets null on failure.
void TextureCache::addImageAsync(const std::string& path, ImageDone done) {
    const std::string key = fileKey(path);
    if (key.empty()) {
        logAt(LogLevel::Warning, "image: cannot read \"%s\"", path.c_str());
        if (done) {
            done(nullptr);
        }
        return;
    }
    if (Texture* cached = findKey(key)) {
        if (done) {
            done(cached);
        }
        return;
    }
    Pending& pending = pending_[key];
    if (done) {
        pending.done.push_back(std::move(done));
    }
    // A valid future means an earlier request started the decode, so adding the callback was
    // enough.
    if (pending.decoded.valid()) {
        return; // already on its way
    }
    pending.decoded = std::async(std::launch::async, [key] {
        RefPtr<Image> image = decodeFile(key);
        // Posted before the lambda returns, so finishAsync can run while the future is not yet
        // ready; its get() waits out the difference.
        MainThreadQueue::getInstance().post([key] { getInstance().finishAsync(key); });
        return image;
    });
}

void TextureCache::finishAsyncImages() {
    while (!pending_.empty()) {
        finishAsync(pending_.begin()->first);
    }
}

Texture* TextureCache::finishAsync(const std::string& key) {
    auto found = pending_.find(key);
    if (found == pending_.end()) {
        return findKey(key); // made already, when it was asked for sooner
    }
    Pending pending = std::move(found->second);
    pending_.erase(found);
    const RefPtr<Image> image = pending.decoded.get();
    // The RefPtr keeps the texture alive while the callbacks run, since one of them may remove it
    // from the cache. For the same reason the result is looked up again at the end.
    RefPtr<Texture> texture = image ? addDecoded(key, image.get()) : nullptr;
    for (const ImageDone& done : pending.done) {
        done(texture.get());
    }
    return findKey(key);
}

Texture* TextureCache::addDecoded(const std::string& key, Image* image) {
    // Passing the key as the file lets the texture reload from disk without a copy of its pixels.
    Texture* texture = create<Texture>(image, key);
    if (!texture) {
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

// If the key is taken, the cached texture is returned and `image` is ignored.
Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture* cached = findKey(key)) {
        return cached;
    }
    Texture* texture = Texture::createWithImage(image);
    if (!texture) {
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    // The key is tried as given first, for textures added under a name of their own, and only then
    // resolved as a file.
    if (Texture* cached = findKey(key)) {
        return cached;
    }
    const std::string file = fileKey(key);
    return file.empty() ? nullptr : findKey(file);
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) {
        textures_.erase(fileKey(key));
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // Callbacks still waiting are dropped without being called.
    pending_.clear(); // waits for the decodes; their posted completions find nothing
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        // A count of 1 is the map's own reference, so nobody else holds the texture.
        if (entry->second->getReferenceCount() == 1) {
            entry = textures_.erase(entry);
            ++removed;
        } else {
            ++entry;
        }
    }
    return removed;
}

void TextureCache::reloadAll() {
    // Covers textures made outside this cache too. They are all registered already, so uploading
    // again does not change the list during the walk.
    for (Texture* texture : Texture::liveTextures()) {
        texture->reload();
    }
}

void TextureCache::abandonAll() {
    for (Texture* texture : Texture::liveTextures()) {
        texture->abandon();
    }
}

} // namespace stage
