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
    const Size frame = getFrameSize();
    renderer_->setViewport(Rect(Vec2::zero(), frame));
    renderer_->clear({0, 0, 0, 1});
    renderer_->setViewport(director.getViewport());
    renderer_->setProjection(director.getProjection());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (runningScene) {
        runningScene->visit(*renderer_, Mat4::identity(), 0);
    }
    const Clock::time_point visited = Clock::now();
    renderer_->render();
    drawTimes_.visit = std::chrono::duration<double>(visited - start).count();
    drawTimes_.render = std::chrono::duration<double>(Clock::now() - visited).count();
    // One flush a frame: without it a software driver queues frame after
    // frame and draws them all inside some later call.
    glFlush();
    present();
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
    bindFramebuffer();
    const Size frame = getFrameSize();
    return readFramebufferPixels(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

bool GLView::recreateContext() {
    if (!renderer_ || !replaceContext()) {
        return false;
    }
    // Making the new context current rebuilt the cached objects in it; the
    // renderer's own buffers are this view's to make again.
    renderer_->recreateGLObjects();
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(rendererRecreatedEvent);
    return true;
}

} // namespace stage
