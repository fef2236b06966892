#pragma once

#include "stage/base/Ref.h"
#include "stage/render/Texture.h"

#include <map>
#include <string>

namespace stage {

class Image;

// Textures by key: a file's path or a name the caller chooses (a URL).
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture of the file, else decodes and caches it; null (logged)
    // when the file is missing or not a picture.
    Texture* addImage(const std::string& path);
    // A texture of the image, cached under the key (a texture already there wins).
    Texture* addImage(Image* image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // A new GL context: uploads every live texture again.
    void reloadAll();
    void abandonAll();

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace stage
