#pragma once

#include "stage/platform/View.h"
#include "stage/render/Renderer.h"

#include <memory>

namespace stage {

class Image;

// The last drawScene: how it drew, and the wall-clock time of its parts in seconds.
struct DrawTimes {
    double visit = 0;  // the scene's visit: nodes queue their geometry
    double render = 0; // comparing, sorting, batching and handing the draws to GL
    FrameRedraw redraw = FrameRedraw::Full;
    int64_t redrawnPixels = 0;
};

// What the GL hosts share: a renderer, and drawing a frame. Each frame it
// binds the host's framebuffer, visits the running scene with the director's
// viewport and projection, and renders the queue as a frame (the renderer
// clears and draws only what changed since the last frame, or nothing),
// flushes it to the driver and presents it, unless nothing was drawn. The
// frame lies centred in the host's drawable surface (a window may be larger
// than its frame; the rest stays black). `captureFrame` reads what was last
// drawn on the whole surface.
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
    // The framebuffer no longer shows the last frame (it was drawn over, or
    // the host lost it): the next frame is drawn whole.
    void forgetLastFrame();

    // Waits until the driver has finished every frame handed to it (a
    // software rasteriser may still be drawing when drawScene returns).
    // For benchmarks that time frames to completion.
    void finishDrawing();
    const DrawTimes& getLastDrawTimes() const { return drawTimes_; }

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
    // The framebuffer drawn into still holds the last frame drawn, so a frame
    // may be drawn in part (an offscreen framebuffer does; a window's back
    // buffer after the swap does not).
    virtual bool holdsLastFrame() const { return true; }
    // Destroys and makes the GL context (and the subclass's framebuffer),
    // leaving the new one current.
    virtual bool replaceContext() = 0;

private:
    std::unique_ptr<Renderer> renderer_;
    DrawTimes drawTimes_;
};

} // namespace stage
