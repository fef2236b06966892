/*
 * Turns rectangles, texture regions and lines into quads of four coloured, textured vertices.
 * Positions have y up while texture rows count down, so quadOver() pairs the bottom of an area
 * with the larger v. The functions share no state; region and sliced quads both go through uvOf()
 * and quadOver().
 */
#include "render/QuadGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace stage {
namespace {

Vertex vertexAt(float x, float y, Color4B color, float u, float v) {
    return {x, y, 0, color, u, v};
}

// Texture coordinates of a rectangle of texture pixels: (left, top, right, bottom).
struct UvRect {
    float left, top, right, bottom;
};

// Divides by the texture size, so neither side of it may be zero.
UvRect uvOf(const Rect& pixels, Size textureSize) {
    return {pixels.getMinX() / textureSize.width, pixels.getMinY() / textureSize.height,
            pixels.getMaxX() / textureSize.width, pixels.getMaxY() / textureSize.height};
}

Quad quadOver(const Rect& area, const UvRect& uv, Color4B color) {
    Quad quad;
    quad.bottomLeft = vertexAt(area.getMinX(), area.getMinY(), color, uv.left, uv.bottom);
    quad.bottomRight = vertexAt(area.getMaxX(), area.getMinY(), color, uv.right, uv.bottom);
    quad.topLeft = vertexAt(area.getMinX(), area.getMaxY(), color, uv.left, uv.top);
    quad.topRight = vertexAt(area.getMaxX(), area.getMaxY(), color, uv.right, uv.top);
    return quad;
}

// Splits one axis into three: the two ends keep their length in points
// unless they do not fit together, the middle stretches.
std::array<float, 4> splitAxis(float total, float startPoints, float endPoints) {
    // Example: total 30 with ends 40 and 20 gives scale 0.5, so the ends become 20 and 10 and the
    // cuts are {0, 20, 20, 30}, with an empty middle. The caps > 0 test keeps the division from
    // meeting zero.
    const float caps = startPoints + endPoints;
    if (caps > total && caps > 0) {
        const float scale = total / caps;
        startPoints *= scale;
        endPoints *= scale;
    }
    return {0, startPoints, total - endPoints, total};
}

} // namespace

Quad makeRegionQuad(const TextureRegion& region, const Rect& area, Color4B color, bool flipX,
                    bool flipY) {
    UvRect uv = uvOf(region.rectInPixels, region.textureSize);
    // Mirroring swaps texture edges only; the corners of the area stay where they are.
    if (flipX) {
        std::swap(uv.left, uv.right);
    }
    if (flipY) {
        std::swap(uv.top, uv.bottom);
    }
    return quadOver(area, uv, color);
}

std::vector<Quad> makeSlicedQuads(const TextureRegion& region, const Rect& insets, Size size,
                                  float pixelsPerPoint, Color4B color) {
    const Rect& frame = region.rectInPixels;
    Rect centre = insets;
    // One empty side is enough to replace both sides with thirds.
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre = Rect(frame.size.width / 3, frame.size.height / 3, frame.size.width / 3,
                      frame.size.height / 3);
    }
    // Pixel columns and rows of the region (y down), then point positions (y up).
    const float columns[4] = {0, centre.getMinX(), centre.getMaxX(), frame.size.width};
    const float rows[4] = {0, centre.getMinY(), centre.getMaxY(), frame.size.height};
    // Example: a region 30 pixels wide cut in thirds, at 2 pixels per point and 100 points wide,
    // gives columns {0, 10, 20, 30} and xs {0, 5, 95, 100}.
    const auto xs = splitAxis(size.width, columns[1] / pixelsPerPoint,
                              (columns[3] - columns[2]) / pixelsPerPoint);
    // The start of the y axis is the bottom, so the last pixel row band comes first here.
    const auto ys =
        splitAxis(size.height, (rows[3] - rows[2]) / pixelsPerPoint, rows[1] / pixelsPerPoint);
    std::vector<Quad> quads;
    quads.reserve(9);
    for (int row = 0; row < 3; ++row) { // from the top of the picture
        for (int column = 0; column < 3; ++column) {
            const Rect pixels(frame.getMinX() + columns[column], frame.getMinY() + rows[row],
                              columns[column + 1] - columns[column], rows[row + 1] - rows[row]);
            // Row 0 is the top of the picture and lies between ys[2] and ys[3]; row 2 lies between
            // ys[0] and ys[1].
            const float bottom = ys[2 - row];
            const float top = ys[3 - row];
            const Rect area(xs[column], bottom, xs[column + 1] - xs[column], top - bottom);
            // Cells without area are left out, so the result can hold fewer than nine quads, or
            // none for a zero size.
            if (area.size.width <= 0 || area.size.height <= 0) {
                continue;
            }
            quads.push_back(quadOver(area, uvOf(pixels, region.textureSize), color));
        }
    }
    return quads;
}

Quad makeSolidQuad(const Rect& rect, Color4B color) {
    return quadOver(rect, {0, 0, 1, 1}, color);
}

Quad makeLineQuad(Vec2 from, Vec2 to, float width, Color4B color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // Unit vector across the line. Two equal points have no direction, so a fixed one avoids
    // dividing by zero and the quad has no area.
    Vec2 normal = length > 0 ? Vec2(-along.y / length, along.x / length) : Vec2(0, 1);
    // Half the width goes to each side: (0, 0) to (10, 0) at width 2 covers y from -1 to 1.
    normal *= width / 2;
    Quad quad;
    quad.bottomLeft = vertexAt(from.x - normal.x, from.y - normal.y, color, 0, 1);
    quad.bottomRight = vertexAt(to.x - normal.x, to.y - normal.y, color, 1, 1);
    quad.topLeft = vertexAt(from.x + normal.x, from.y + normal.y, color, 0, 0);
    quad.topRight = vertexAt(to.x + normal.x, to.y + normal.y, color, 1, 0);
    return quad;
}

} // namespace stage
