#pragma once

#include "stage/render/GLView.h"

#include <memory>
#include <string>

namespace stage {

class SdlInput;

// The desktop host: an SDL2 window with an OpenGL ES 2 context. The mouse is
// one touch (id 0, left button), Escape is the back key, closing the window
// ends the director. The frame keeps the shape the window was made with, as
// a phone's screen does: resized to another shape, the window shows the
// largest frame of that shape, centred, with black bars beside or above and
// below it, and the mouse maps through the same place and scale.
class WindowView : public GLView {
public:
    // Null (logged) when SDL has no video or no GLES2 context.
    static WindowView* create(const std::string& title, const Size& frameSize);
    bool init(const std::string& title, const Size& frameSize);
    ~WindowView() override;

    // The largest rectangle of the width-to-height ratio `aspect` within the
    // surface, centred (pixels, origin at a corner).
    static Rect centredFrame(const Size& surface, float aspect);

    Size getFrameSize() const override;
    Size getDrawableSize() const override;
    // The window's size in window coordinates, as a person's drag would set it.
    void setWindowSize(const Size& size);
    void pollEvents() override;
    void end() override;

protected:
    void bindFramebuffer() override;
    void present() override;
    // Until the swap at the next pollEvents; after it the back buffer's
    // content is undefined, so a changed frame is drawn whole.
    bool holdsLastFrame() const override { return framePending_; }
    bool replaceContext() override;

private:
    bool makeContext();
    void destroyContext();
    bool makeContextCurrent();
    // Window coordinates (what SDL reports for the mouse) to frame pixels.
    Vec2 toFramePixels(int x, int y) const;

    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    unsigned contextId_ = 0;  // in the layer's registry of contexts
    std::unique_ptr<SdlInput> input_;
    bool framePending_ = false;
    float aspect_ = 1; // of the frame the window was made with
};

} // namespace stage
