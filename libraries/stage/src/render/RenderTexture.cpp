/*
 * A node that shows a picture drawn at run time. Content added to the current renderer between
 * begin() and end() goes into the render target, and draw() shows the target's texture as one
 * quad. The begun_ flag keeps the two calls paired, and both need a current renderer.
 */
#include "stage/render/RenderTexture.h"

#include "render/CreateHelpers.h"
#include "render/Owned.h"
#include "render/QuadGeometry.h"
#include "render/RenderScale.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/Renderer.h"

namespace stage {

RenderTexture* RenderTexture::create(int width, int height) {
    return createInitialised<RenderTexture>(
        [&](RenderTexture& node) { return node.init(width, height); });
}

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) {
        return false;
    }
    target_ = makeOwned<RenderTarget>(width, height);
    if (!target_) {
        return false;
    }
    // The target is sized in pixels and the node in points: 200x100 pixels at scale 2 make a node
    // of 100x50 points.
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)) /
                   renderContentScale());
    return true;
}

void RenderTexture::begin() {
    // Starts from transparent black, so places not drawn on let the background through.
    beginRendering(true, {0, 0, 0, 0});
}

void RenderTexture::beginWithClear(const Color4F& color) {
    beginRendering(true, color);
}

void RenderTexture::beginRendering(bool clear, const Color4F& color) {
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer || begun_) {
        logAt(LogLevel::Error, "render texture: begin %s",
              renderer ? "twice without end" : "with no renderer");
        return;
    }
    // Decides which points fill the target: the whole window with keepMatrix_ set, otherwise the
    // node's own area from (0, 0).
    const Size points = keepMatrix_ ? renderWindowSize() : getContentSize();
    target_->begin(*renderer, getGlobalZOrder(),
                   Mat4::orthographic(0, points.width, 0, points.height, -1024, 1024), clear,
                   color);
    begun_ = true;
}

void RenderTexture::end() {
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer || !begun_) {
        logAt(LogLevel::Error, "render texture: end without begin");
        return;
    }
    target_->end(*renderer);
    begun_ = false;
}

Image* RenderTexture::newImage(bool flipImage) {
    RefPtr<Image> image = target_->newImage();
    if (!image) {
        return nullptr;
    }
    // True leaves the rows in the order the target returned them; false reverses them.
    if (!flipImage) {
        image->flipVertically();
    }
    // The caller must release the image.
    image->retain(); // the caller's reference outlives the RefPtr
    return image.get();
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    Texture* texture = target_->getTexture();
    const Size pixels(static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    // GL keeps the picture bottom row first: mirror it upright.
    const Quad quad =
        makeRegionQuad({Rect(Vec2::zero(), pixels), pixels}, Rect(Vec2::zero(), getContentSize()),
                       Color4B(getDisplayedColor(), getDisplayedOpacity()), false, true);
    // The null program state makes the renderer use its default textured one.
    renderer.addQuads(getGlobalZOrder(), {texture, BlendFunc::alphaBlend(), nullptr}, &quad, 1,
                      transform);
}

} // namespace stage
