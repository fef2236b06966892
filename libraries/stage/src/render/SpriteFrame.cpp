/*
 * Pairs a texture with a pixel rectangle on it. The rectangle is checked once, in init, so a frame
 * that was created had a non-empty area within its texture.
 */
#include "stage/render/SpriteFrame.h"

#include "render/RenderScale.h"
#include "stage/base/Log.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return stage::create<SpriteFrame>(texture, rectInPixels);
}

bool SpriteFrame::init(Texture* texture, const Rect& rectInPixels) {
    if (!texture) {
        return false;
    }
    const Rect bounds(0, 0, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    // Touching the far edge is allowed: on a texture 64 wide, x 32 with width 32 ends at 64 and
    // passes, while width 33 ends at 65 and fails.
    if (rectInPixels.size.width <= 0 || rectInPixels.size.height <= 0 ||
        rectInPixels.getMinX() < 0 || rectInPixels.getMinY() < 0 ||
        rectInPixels.getMaxX() > bounds.getMaxX() || rectInPixels.getMaxY() > bounds.getMaxY()) {
        logAt(LogLevel::Warning, "sprite frame (%g, %g, %g, %g) lies outside its %gx%g texture",
              rectInPixels.origin.x, rectInPixels.origin.y, rectInPixels.size.width,
              rectInPixels.size.height, bounds.size.width, bounds.size.height);
        return false;
    }
    texture_ = texture;
    rect_ = rectInPixels;
    return true;
}

Size SpriteFrame::getContentSize() const {
    // Worked out on each call, so it follows the content scale in force.
    return rect_.size / renderContentScale();
}

} // namespace stage
