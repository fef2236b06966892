#pragma once

#include "stage/platform/View.h"
#include "stage/render/Renderer.h"

#include <memory>

namespace stage {

class Image;

// What the GL hosts share: a renderer, and drawing a frame. Each frame it
// binds the host's framebuffer, clears it to black, visits the running scene
// with the director's viewport and projection, renders the queue and
// presents. The frame lies centred in the host's drawable surface (a window
// may be larger than its frame; the rest stays black). `captureFrame` reads
// what was last drawn on the whole surface.
class GLView : public View {
public:
    ~GLView() override;

    void drawScene(Scene* runningScene) override;
    // The whole surface drawn on, in pixels: the frame itself unless the
    // host says otherwise.
    virtual Size getDrawableSize() const { return getFrameSize(); }
    Renderer& getRenderer() { return *renderer_; }

    // The frame as drawn so far, top row first; null before the first frame.
    RefPtr<Image> captureFrame();

    // Drops the GL context and makes a new one, rebuilds every program
    // (in place), texture and render target, then dispatches
    // "event_renderer_recreated". For hosts that lose their context, and for tests.
    bool recreateContext();

protected:
    // Makes the renderer in the context the subclass has made current.
    bool initRenderer();
    // Subclasses call it while their context is still current.
    void releaseRenderer() { renderer_.reset(); }
    virtual void bindFramebuffer() = 0;
    virtual void present() {}
    // Destroys and makes the GL context (and the subclass's framebuffer),
    // leaving the new one current.
    virtual bool replaceContext() = 0;

private:
    std::unique_ptr<Renderer> renderer_;
};

} // namespace stage
