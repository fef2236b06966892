/*
 * Wraps one GL texture together with what is needed to fill it again: a file path, a copy of the
 * pixels or, for a render target, just its size. Each init method records that source and ends in
 * upload, which enters the texture in a registry of live ones and specifies its storage. Reloading
 * forgets the GL name and goes through upload again from the recorded source, at the recorded
 * size.
 */
#include "stage/render/Texture.h"

#include "render/RenderScale.h"
#include "render/RenderStamp.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace stage {
namespace {

// Never destroyed: textures held by caches die during static destruction,
// in whatever order the caches were made.
std::vector<Texture*>& registry() {
    static auto* textures = new std::vector<Texture*>();
    return *textures;
}

} // namespace

// This is the registry itself, not a copy: creating or destroying a texture while walking it
// invalidates the iterators.
const std::vector<Texture*>& Texture::liveTextures() {
    return registry();
}

Texture* Texture::createWithImage(Image* image) {
    return create<Texture>(image);
}

Texture::Texture() : contentStamp_(nextRenderStamp()) {}

void Texture::markContentChanged() {
    contentStamp_ = nextRenderStamp();
}

Texture::~Texture() {
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
    }
    if (registered_) {
        auto& textures = registry();
        // `registered_` guarantees that find succeeds; erasing end() would be undefined.
        textures.erase(std::find(textures.begin(), textures.end(), this));
    }
}

bool Texture::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        logAt(LogLevel::Warning, "texture: no image");
        return false;
    }
    return initWithPixels(image->getData(), image->getWidth(), image->getHeight());
}

// Keeps the path instead of the pixels, which saves the memory, but a reload then depends on the
// file still being there.
bool Texture::initWithImage(Image* image, const std::string& file) {
    if (!image || image->isEmpty() || file.empty()) {
        logAt(LogLevel::Warning, "texture: no image");
        return false;
    }
    width_ = image->getWidth();
    height_ = image->getHeight();
    file_ = file;
    pixels_.clear();
    return upload(image->getData());
}

// `rgba` must hold width * height * 4 bytes. They are copied, so the caller may free them
// afterwards.
bool Texture::initWithPixels(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    width_ = width;
    height_ = height;
    file_.clear();
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return upload(pixels_.data());
}

bool Texture::initAsRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        logAt(LogLevel::Warning, "texture: render target of %dx%d refused", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    renderTarget_ = true;
    // Null reserves the storage without filling it; the contents are undefined until something is
    // drawn.
    return upload(nullptr);
}

// Registration comes before the GL calls, so a texture whose upload fails still takes part in a
// later reload. The texture is left bound on the active unit.
bool Texture::upload(const uint8_t* rgba) {
    markContentChanged();
    if (!registered_) {
        registry().push_back(this);
        registered_ = true;
    }
    while (glGetError() != GL_NO_ERROR) {
        // an earlier call's error must not count against this upload
    }
    if (name_ == 0) {
        glGenTextures(1, &name_);
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // There are no mipmaps, and GL's default minifying filter would need them. OpenGL ES 2 also
    // wants clamped edges for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (glGetError() != GL_NO_ERROR) {
        logAt(LogLevel::Error, "texture: upload of %dx%d failed", width_, height_);
        return false;
    }
    return true;
}

// A picture 200 pixels wide at a content scale of 2 is 100 units wide.
Size Texture::getContentSize() const {
    const float scale = renderContentScale();
    return {width_ / scale, height_ / scale};
}

void Texture::reload() {
    // Dropped without glDeleteTextures, so this is for when the old name no longer exists in the
    // context; otherwise it would leak. Zero makes upload generate a new one.
    name_ = 0;
    if (!file_.empty()) {
        reloadFile();
        return;
    }
    upload(renderTarget_ ? nullptr : pixels_.data());
}

// A file that no longer decodes to the same size (gone, changed) leaves the
// texture transparent rather than drawing something else in its frames.
void Texture::reloadFile() {
    RefPtr<Image> image(new Image());
    image->release(); // the RefPtr holds the only reference
    if (image->initWithImageFile(file_) && image->getWidth() == width_ &&
        image->getHeight() == height_) {
        upload(image->getData());
        return;
    }
    logAt(LogLevel::Error, "texture: \"%s\" does not decode to %dx%d again; it stays transparent",
          file_.c_str(), width_, height_);
    const std::vector<uint8_t> clear(static_cast<size_t>(width_) * height_ * 4, 0);
    upload(clear.data());
}

} // namespace stage
