#include "stage/render/GLView.h"

#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/render/Graphics.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

#include <GLES2/gl2.h>
#include <chrono>

namespace stage {

GLView::~GLView() = default;

bool GLView::initRenderer() {
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init()) {
        logAt(LogLevel::Error, "view: the renderer cannot start");
        renderer_.reset();
        return false;
    }
    return true;
}

void GLView::drawScene(Scene* runningScene) {
    if (!renderer_) {
        return;
    }
    Director& director = Director::getInstance();
    renderer_->makeCurrent();
    renderer_->resetStats();
    bindFramebuffer();
    FrameSurface surface;
    const Size frame = getFrameSize();
    const Size drawable = getDrawableSize();
    // The frame lies centred in the drawable surface; a full redraw clears the
    // whole surface, so the bars around it stay black.
    surface.width = static_cast<int>(drawable.width);
    surface.height = static_cast<int>(drawable.height);
    surface.viewport = director.getViewport();
    surface.viewport.origin +=
        Vec2((drawable.width - frame.width) / 2, (drawable.height - frame.height) / 2);
    surface.projection = director.getProjection();
    surface.keepsLastFrame = holdsLastFrame();
    renderer_->setViewport(surface.viewport);
    renderer_->setProjection(surface.projection);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (runningScene) {
        runningScene->visit(*renderer_, Mat4::identity(), 0);
    }
    const Clock::time_point visited = Clock::now();
    drawTimes_.redraw = renderer_->renderFrame(surface);
    drawTimes_.redrawnPixels = renderer_->getRedrawnPixels();
    drawTimes_.visit = std::chrono::duration<double>(visited - start).count();
    drawTimes_.render = std::chrono::duration<double>(Clock::now() - visited).count();
    if (drawTimes_.redraw == FrameRedraw::Nothing) {
        return; // what is shown is this frame already
    }
    // One flush a frame: without it a software driver queues frame after
    // frame and draws them all inside some later call.
    glFlush();
    present();
}

void GLView::forgetLastFrame() {
    if (renderer_) {
        renderer_->forgetLastFrame();
    }
}

void GLView::finishDrawing() {
    if (renderer_) {
        renderer_->makeCurrent();
        bindFramebuffer();
        glFinish();
    }
}

RefPtr<Image> GLView::captureFrame() {
    if (!renderer_) {
        return nullptr;
    }
    if (!holdsLastFrame()) {
        // Shown, then left undrawn since: the buffer read holds an older frame.
        renderer_->forgetLastFrame();
        drawScene(Director::getInstance().getRunningScene());
    }
    bindFramebuffer();
    const Size drawable = getDrawableSize();
    return readFramebufferPixels(static_cast<int>(drawable.width),
                                 static_cast<int>(drawable.height));
}

bool GLView::recreateContext() {
    if (!renderer_ || !replaceContext()) {
        return false;
    }
    // Making the new context current rebuilt the cached objects in it; the
    // renderer's own buffers are this view's to make again.
    renderer_->recreateGLObjects();
    renderer_->forgetLastFrame();
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(rendererRecreatedEvent);
    return true;
}

} // namespace stage
