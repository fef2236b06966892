#include "stage/render/TextureCache.h"

#include "stage/base/Log.h"
#include "stage/render/Image.h"

namespace stage {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    RefPtr<Image> image(new Image());
    image->release(); // the RefPtr holds the only reference
    if (!image->initWithImageFile(path)) {
        return nullptr;
    }
    return addImage(image.get(), path);
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture* cached = getTextureForKey(key)) {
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
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::reloadAll() {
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
