/*
 * Draws a pixel rectangle of one texture as a single quad. Setting a texture or a frame comes down
 * to setTextureRect, which stores the rectangle and derives the content size from it, so a change
 * of picture also resets the size. The versions taking a file or a name ask the shared caches and
 * pass on the result, null included, to the pointer versions, which refuse it in init and ignore
 * it in the setters.
 */
#include "stage/render/Sprite.h"

#include "render/CreateHelpers.h"
#include "render/QuadGeometry.h"
#include "render/RenderScale.h"
#include "stage/render/Renderer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace stage {

Sprite* Sprite::create() {
    return createInitialised<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return createInitialised<Sprite>([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createInitialised<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createInitialised<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createInitialised<Sprite>([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::getInstance().addImage(file));
}

bool Sprite::initWithTexture(Texture* texture) {
    // The null test comes first, so a failed load never reaches the node's init.
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    // Null keeps the current picture and size.
    if (!texture) {
        return;
    }
    texture_ = texture;
    // Back to the whole texture: a rectangle set earlier is lost.
    setTextureRect(Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                        static_cast<float>(texture->getPixelsHigh())));
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().addImage(file));
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    rect_ = rectInPixels;
    // Pixels become content units: a 128x64 rectangle at content scale 2 gives a size of 64x32.
    setContentSize(rectInPixels.size / renderContentScale());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // The frame is read, not kept; later calls work from the texture and rectangle alone.
    texture_ = frame->getTexture();
    setTextureRect(frame->getRectInPixels());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built anew on each call, so the result is not the object once passed to setSpriteFrame and
    // can't be compared with it by pointer.
    return texture_ ? SpriteFrame::create(texture_.get(), rect_) : nullptr;
}

Color4B Sprite::vertexColor() const {
    return Color4B(getDisplayedColor(), getDisplayedOpacity());
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) {
        return;
    }
    const TextureRegion region{rect_, Size(static_cast<float>(texture_->getPixelsWide()),
                                           static_cast<float>(texture_->getPixelsHigh()))};
    // The quad starts at the node's own zero point and the transform places it. It fills the
    // current content size, so a size set after the picture stretches it. Flipping is left to the
    // quad and changes neither rect_ nor the size.
    const Quad quad = makeRegionQuad(region, Rect(Vec2::zero(), getContentSize()), vertexColor(),
                                     flippedX_, flippedY_);
    renderer.addQuads(getGlobalZOrder(), {texture_.get(), blend_, programState_.get()}, &quad, 1,
                      transform);
}

} // namespace stage
