/*
 * Draws one sprite frame stretched to the node's content size, as a single quad or as slices cut
 * by the cap insets. The init routes that take a picture end in updateWithSpriteFrame, which
 * stores frame and insets and settles the size. Draw rebuilds the quads from that state on each
 * call. A sprite made by plain init has no frame and draws nothing until it is given one.
 */
#include "stage/render/Scale9Sprite.h"

#include "render/CreateHelpers.h"
#include "render/QuadGeometry.h"
#include "render/RenderScale.h"
#include "stage/render/Renderer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace stage {

Scale9Sprite* Scale9Sprite::create() {
    return createInitialised<Scale9Sprite>([](Scale9Sprite& s) { return s.init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createInitialised<Scale9Sprite>([&](Scale9Sprite& s) { return s.initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rectInPixels) {
    return createInitialised<Scale9Sprite>(
        [&](Scale9Sprite& s) { return s.initWithFile(file, rectInPixels); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createInitialised<Scale9Sprite>(
        [&](Scale9Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createInitialised<Scale9Sprite>(
        [&](Scale9Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rectInPixels) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        return false;
    }
    Rect rect = rectInPixels;
    // A rect without area stands for the whole picture.
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        rect = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                    static_cast<float>(texture->getPixelsHigh()));
    }
    // A rect that reaches outside the texture is refused by SpriteFrame's own init.
    return initWithSpriteFrame(SpriteFrame::create(texture, rect));
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // The frame is tested first, so a null one fails before the node is initialised.
    return frame && init() && updateWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name),
                               capInsets);
}

bool Scale9Sprite::updateWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        return false;
    }
    // Must be read before frame_ is overwritten: the first picture and a later one treat the size
    // differently.
    const bool hadPicture = frame_ != nullptr;
    frame_ = frame;
    capInsets_ = capInsets;
    const Size size = getContentSize();
    // The first picture sets the size, even over one set before it. A later picture keeps the
    // present size unless that is empty: a sprite stretched to 200x50 stays 200x50 when its frame
    // is swapped for a 32x32 one.
    if (!hadPicture || size.width <= 0 || size.height <= 0) {
        setContentSize(getOriginalSize());
    }
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    updateWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::setTextureFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        // A failed load leaves the old frame, insets and size as they were.
        return false;
    }
    return updateWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                          static_cast<float>(texture->getPixelsHigh()))),
        capInsets_);
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getContentSize() : Size();
}

void Scale9Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    const Size size = getContentSize();
    if (!frame_ || size.width <= 0 || size.height <= 0) {
        return;
    }
    Texture* texture = frame_->getTexture();
    // The rect is in texture pixels, so it travels with the texture's full pixel size, not with
    // the node's size.
    const TextureRegion region{frame_->getRectInPixels(),
                               Size(static_cast<float>(texture->getPixelsWide()),
                                    static_cast<float>(texture->getPixelsHigh()))};
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (renderingType_ == RenderingType::Simple) {
        // Simple mode ignores the insets and stretches the whole region over the node.
        quads_.assign(1, makeRegionQuad(region, Rect(Vec2::zero(), size), color));
    } else {
        // The region is in pixels and the size in content units; the content scale relates the
        // two.
        quads_ = makeSlicedQuads(region, capInsets_, size, renderContentScale(), color);
    }
    renderer.addQuads(getGlobalZOrder(), {texture, blend_, programState_.get()}, quads_.data(),
                      quads_.size(), transform);
}

} // namespace stage
