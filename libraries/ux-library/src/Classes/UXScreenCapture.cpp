/*
 * Takes pictures of the screen in two ways. The pixel capture waits for the after-draw event,
 * reads the frame buffer there and posts the image to the main-thread queue; pendingCapture marks
 * the request in progress. The point capture renders the running scene at once into a texture, and
 * the blurred variant passes that image through createSpriteFromImage with a blur step.
 */
#include "UXScreenCapture.h"

#include "UXNodeUtils.h"
#include "UXTentBlur1D.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/GLView.h"
#include "stage/render/Image.h"
#include "stage/render/RenderTexture.h"
#include "stage/render/Renderer.h"
#include "stage/render/Sprite.h"
#include "stage/render/Texture.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scene/TransitionScene.h"

#include <cstdint>

namespace ux {

namespace {

// The after-draw listener of the capture in progress. Held, so that a
// listener the dispatcher dropped without serving it (the director ended)
// is told from a pending one.
stage::RefPtr<stage::EventListener> pendingCapture;

bool isCapturePending() {
    // Holding a reference is not enough: a listener that the dispatcher has dropped no longer
    // counts, so it cannot block later captures for good.
    return pendingCapture && pendingCapture->isRegistered();
}

void deliverFrame(const std::function<void(stage::Image*)>& function) {
    auto* view = dynamic_cast<stage::GLView*>(stage::Director::getInstance().getView());
    // A view that is not a GL view takes the same path as a failed read: the function is still
    // called, with null.
    stage::RefPtr<stage::Image> image = view ? view->captureFrame() : nullptr;
    if (!image) {
        stage::logAt(stage::LogLevel::Warning, "CaptureScreen: the view has no pixels to read");
    }
    // Not inside the draw: the function runs on a later pass of the main loop.
    stage::MainThreadQueue::getInstance().post([function, image] { function(image.get()); });
}

} // namespace

void captureScreenInPixels(std::function<void(stage::Image*)> function) {
    if (isCapturePending()) {
        stage::log("Warning: CaptureScreen has been called already, don't call more than once in "
                   "one frame.");
        // The new function is dropped without being called; only the first request is served.
        return;
    }
    stage::EventDispatcher& dispatcher = stage::Director::getInstance().getEventDispatcher();
    pendingCapture = dispatcher.addCustomEventListener(
        stage::Director::AfterDrawEvent, [function = std::move(function)](stage::EventCustom*) {
            // Removing the listener destroys this closure: keep what it needs.
            const auto deliver = function;
            // Taking over the shared reference frees the slot for the next capture, while the
            // local one holds the listener through its own removal.
            const stage::RefPtr<stage::EventListener> listener = std::move(pendingCapture);
            stage::Director::getInstance().getEventDispatcher().removeEventListener(listener.get());
            deliverFrame(deliver);
        });
}

stage::Image* captureScreenInPoints(float scale) {
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* scene = director.getRunningScene();
    // A running transition is only logged; the capture goes on with the transition scene as it
    // stands.
    if (dynamic_cast<stage::TransitionScene*>(scene)) {
        stage::log("You are capturing the transition scene!");
    }
    auto* view = dynamic_cast<stage::GLView*>(director.getView());
    if (!scene || !view) {
        stage::logAt(stage::LogLevel::Warning, "CaptureScreen: no scene or no view to draw with");
        return nullptr;
    }
    const stage::Size window = director.getWinSize();
    // The cast cuts off fractions: a window width of 1335 at scale 0.5 gives 667.5, so 667 pixels.
    const int width = static_cast<int>(window.width * scale);
    const int height = static_cast<int>(window.height * scale);
    stage::RenderTexture* target = stage::RenderTexture::create(width, height);
    if (!target) {
        return nullptr;
    }
    target->setKeepMatrix(true);
    stage::Renderer& renderer = view->getRenderer();
    renderer.makeCurrent();
    target->begin();
    scene->visit(renderer, stage::Mat4::identity(), stage::FlagTransformDirty);
    target->end();
    // The scene's draw commands have to be carried out before newImage reads the target, so this
    // call stays between the two.
    renderer.render();
    stage::Image* image = target->newImage();
    if (image) {
        image->autorelease();
    }
    return image;
}

stage::Sprite* captureBlurredScreenInPoints(float scale, int radius, int passes) {
    stage::Image* image = captureScreenInPoints(scale);
    if (!image) {
        return nullptr;
    }
    const float contentScale = stage::Director::getInstance().getContentScaleFactor();
    // Points become pixels, with the fraction cut off: radius 5 at content scale 1.5 gives 7.5, so
    // 7.
    const auto radiusInPixels = static_cast<int64_t>(static_cast<float>(radius) * contentScale);
    // The limits come from the captured image's real size, so this can only follow the capture.
    const image::TentBlurSettings blur =
        image::clampTentBlur(image->getWidth(), image->getHeight(), radiusInPixels, passes);
    return createSpriteFromImage(image, [blur](stage::Image* captured) {
        if (blur.radius > 0 && blur.passes > 0) {
            image::tentBlur1D(captured, blur.radius, blur.passes);
        }
    });
}

stage::Sprite* createSpriteFromImage(stage::Image* image,
                                     const std::function<void(stage::Image*)>& process) {
    if (!image) {
        return nullptr;
    }
    if (process) {
        // Works on the caller's image in place, before the texture is made, so the changes show in
        // the sprite and remain in the image.
        process(image);
    }
    stage::Texture* texture = stage::Texture::createWithImage(image);
    return texture ? stage::Sprite::createWithTexture(texture) : nullptr;
}

} // namespace ux
