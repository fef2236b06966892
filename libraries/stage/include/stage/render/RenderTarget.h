#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Matrix.h"
#include "stage/render/Texture.h"

#include <memory>

namespace stage {

class Framebuffer;
class Image;
class Renderer;

// An off-screen picture to draw into: an RGBA8888 texture with a 24/8
// depth-stencil buffer. `begin` and `end` queue the switch of target as a
// group of the renderer's queue, so whatever is added in between, in any
// global order, lands in the texture.
class RenderTarget : public Ref {
public:
    static RenderTarget* create(int width, int height);
    RenderTarget();
    ~RenderTarget() override;
    bool init(int width, int height);

    Texture* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    // Queues: bind this target with the projection, clear it when asked.
    void begin(Renderer& renderer, float globalOrder, const Mat4& projection, bool clear = true,
               Color4F clearColor = {0, 0, 0, 0});
    void end(Renderer& renderer);

    // Reads the pixels now (needs the queue rendered), top row first.
    RefPtr<Image> newImage() const;

    // A new GL context, after the textures were uploaded again: every target's
    // framebuffer is made again; the pictures come back empty.
    static void recreateAll();

private:
    RefPtr<Texture> texture_;
    std::unique_ptr<Framebuffer> framebuffer_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace stage
