#pragma once

#include "stage/render/GLContext.h"
#include "stage/render/GLView.h"

#include <memory>

namespace stage {

// The headless host: a GL context with no display (EGL surfaceless) drawing
// into a framebuffer of the frame's size. For tests, snapshots and benchmarks.
// All headless views of a process share one context.
class OffscreenView : public GLView {
public:
    // Null (logged) when no GL context can be made.
    static OffscreenView* create(const Size& frameSize);
    bool init(const Size& frameSize);
    ~OffscreenView() override;

    Size getFrameSize() const override { return frameSize_; }
    // A new framebuffer of that size; the director's window follows.
    void setFrameSize(const Size& frameSize);
    void end() override;

protected:
    void bindFramebuffer() override;
    bool replaceContext() override;

private:
    bool makeFramebuffer();

    HeadlessGLContext* context_ = nullptr; // the process's shared headless context
    std::unique_ptr<Framebuffer> framebuffer_;
    Size frameSize_;
};

} // namespace stage
