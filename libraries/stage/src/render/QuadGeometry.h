#pragma once

#include "stage/math/Geometry.h"
#include "stage/render/RenderTypes.h"

#include <vector>

namespace stage {

// Where a frame's pixels sit in its texture, and how they are mapped.
struct TextureRegion {
    Rect rectInPixels; // y down from the texture's top row
    Size textureSize;  // pixels
};

// One quad over (0, 0)-(size) in node space showing the region, mirrored
// along x and/or y when asked.
Quad makeRegionQuad(const TextureRegion& region, const Rect& area, Color4B color,
                    bool flipX = false, bool flipY = false);

// Nine quads stretching the region over (0, 0)-(size) with the corners kept:
// `insets` is the centre rectangle within the region, in region pixels; an
// empty rectangle means the middle third. When `size` is smaller than the two
// corners together, the corners shrink in proportion. `pixelsPerPoint` turns
// corner pixels into points.
std::vector<Quad> makeSlicedQuads(const TextureRegion& region, const Rect& insets, Size size,
                                  float pixelsPerPoint, Color4B color);

// A filled axis-aligned rectangle as a white-texture quad.
Quad makeSolidQuad(const Rect& rect, Color4B color);

// A segment of the given width between two points as a quad.
Quad makeLineQuad(Vec2 from, Vec2 to, float width, Color4B color);

} // namespace stage
