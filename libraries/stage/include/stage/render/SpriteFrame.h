#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"
#include "stage/render/Texture.h"

namespace stage {

// A rectangle of a texture, in texture pixels with y down from the top row.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
    bool init(Texture* texture, const Rect& rectInPixels);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    // The size in design points.
    Size getContentSize() const;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
};

} // namespace stage
