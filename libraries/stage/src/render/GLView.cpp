#include "stage/render/GLView.h"

#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/render/Graphics.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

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
    const Size drawable = getDrawableSize();
    renderer_->setViewport(Rect(Vec2::zero(), drawable));
    renderer_->clear({0, 0, 0, 1});
    Rect viewport = director.getViewport();
    viewport.origin +=
        Vec2((drawable.width - frame.width) / 2, (drawable.height - frame.height) / 2);
    renderer_->setViewport(viewport);
    renderer_->setProjection(director.getProjection());
    if (runningScene) {
        runningScene->visit(*renderer_, Mat4::identity(), 0);
    }
    renderer_->render();
    present();
}

RefPtr<Image> GLView::captureFrame() {
    if (!renderer_) {
        return nullptr;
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
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(rendererRecreatedEvent);
    return true;
}

} // namespace stage
