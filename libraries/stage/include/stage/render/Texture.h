#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class Image;

// A GL texture with linear filtering and clamped edges. A new GL context
// uploads it again (`reload`): a texture of a picture file decodes the file
// again, any other keeps a copy of its pixels for that; render targets keep
// none and come back cleared.
class Texture : public Ref {
public:
    static Texture* createWithImage(Image* image);
    Texture();
    ~Texture() override;

    bool init() { return true; }
    bool init(Image* image) { return initWithImage(image); }
    bool init(Image* image, const std::string& file) { return initWithImage(image, file); }
    bool initWithImage(Image* image);
    // The pixels of a picture file, decoded into `image`; no copy is kept.
    bool initWithImage(Image* image, const std::string& file);
    // RGBA8 pixels, rows from the top.
    bool initWithPixels(const uint8_t* rgba, int width, int height);
    // Uninitialised storage for drawing into.
    bool initAsRenderTarget(int width, int height);

    unsigned getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The size in design points: pixels divided by the content scale.
    Size getContentSize() const;
    // The picture file it was made from; empty when it keeps its pixels.
    const std::string& getFile() const { return file_; }
    bool keepsPixels() const { return !pixels_.empty(); }

    void reload();
    void abandon() { name_ = 0; }

    // New whenever the pixels may have changed (an upload, a reload, a draw
    // into a render target's texture) and never another texture's: what the
    // renderer tells pictures apart by from frame to frame.
    uint64_t getContentStamp() const { return contentStamp_; }
    void markContentChanged();

    // Every live texture, for a context recreation.
    static const std::vector<Texture*>& liveTextures();

private:
    bool upload(const uint8_t* rgba);
    void reloadFile();

    std::vector<uint8_t> pixels_;
    std::string file_;
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    bool registered_ = false;
    uint64_t contentStamp_;
};

} // namespace stage
