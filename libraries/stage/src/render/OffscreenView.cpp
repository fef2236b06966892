/*
 * Draws frames into a framebuffer object instead of a window, using the shared headless GL
 * context. That context is made current before the framebuffer or the renderer is created, bound
 * or released, because GL names mean something only in their own context.
 */
#include "stage/render/OffscreenView.h"

#include "stage/base/Log.h"
#include "stage/scene/Director.h"

namespace stage {

OffscreenView* OffscreenView::create(const Size& frameSize) {
    return stage::create<OffscreenView>(frameSize);
}

bool OffscreenView::init(const Size& frameSize) {
    if (frameSize.width < 1 || frameSize.height < 1) {
        logAt(LogLevel::Error, "offscreen view: frame %gx%g refused", frameSize.width,
              frameSize.height);
        return false;
    }
    frameSize_ = frameSize;
    context_ = HeadlessGLContext::shared();
    // The order matters: each step needs the one before it, and the first failure skips the rest.
    return context_ && context_->makeCurrent() && makeFramebuffer() && initRenderer();
}

OffscreenView::~OffscreenView() {
    if (context_) {
        // Another context may be current by now, and the releases below must reach the objects of
        // this one.
        context_->makeCurrent();
    }
    releaseRenderer();
    framebuffer_.reset();
}

bool OffscreenView::makeFramebuffer() {
    framebuffer_ = std::make_unique<Framebuffer>();
    return framebuffer_->create(static_cast<int>(frameSize_.width),
                                static_cast<int>(frameSize_.height));
}

// A frame under one pixel, or a view without a context, is ignored and the old size stays.
void OffscreenView::setFrameSize(const Size& frameSize) {
    if (frameSize.width < 1 || frameSize.height < 1 || !context_) {
        return;
    }
    frameSize_ = frameSize;
    context_->makeCurrent();
    makeFramebuffer();
    forgetLastFrame();
    Director::getInstance().onFrameSizeChanged();
}

void OffscreenView::end() {}

void OffscreenView::bindFramebuffer() {
    context_->makeCurrent();
    framebuffer_->bind();
}

bool OffscreenView::replaceContext() {
    // The old framebuffer is given up before the switch, since its name belongs to the context
    // being replaced.
    framebuffer_->abandon();
    context_ = HeadlessGLContext::replaceShared();
    return context_ && makeFramebuffer();
}

} // namespace stage
