#pragma once

#include "stage/math/Color.h"
#include "stage/render/RenderTarget.h"
#include "stage/scene/Node.h"

namespace stage {

class Image;

// A node that other nodes are drawn into: width x height pixels of RGBA8888
// with a 24/8 depth-stencil buffer. Between `begin` and `end`, visit nodes
// with the current renderer; render the queue (the frame does it, or
// `Renderer::render` at once) and read the pixels back with `newImage`. As a
// node it shows its picture over its content size.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    bool init() override { return false; }
    bool init(int width, int height);

    // On: the window's projection, so the whole window in design points fills
    // the texture. Off (the default): one design point is content-scale pixels.
    void setKeepMatrix(bool keep) { keepMatrix_ = keep; }
    bool isKeepMatrix() const { return keepMatrix_; }

    // Queued on the current renderer; begin clears to transparent.
    void begin();
    void beginWithClear(const Color4F& color);
    void end();

    // The pixels after the queue was rendered, top row first unless
    // `flipImage` is false. The caller owns the image (count 1). Null when
    // nothing can be read.
    Image* newImage(bool flipImage = true);

    RenderTarget* getTarget() const { return target_.get(); }
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

private:
    void beginRendering(bool clear, const Color4F& color);

    RefPtr<RenderTarget> target_;
    bool keepMatrix_ = false;
    bool begun_ = false;
};

} // namespace stage
