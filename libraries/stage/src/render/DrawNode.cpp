/*
 * Collects solid rectangles and lines as quads and hands them to the renderer in one call per
 * draw. The shapes wait in quads_ in the order they were added, with the colours they were given.
 * Drawing copies them to tinted_ and applies the node's colour and opacity to the copy only.
 */
#include "stage/render/DrawNode.h"

#include "render/CreateHelpers.h"
#include "render/QuadGeometry.h"
#include "stage/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

Color4B toBytes(const Color4F& color) {
    // Clamping first keeps the result within a byte: 1.5 becomes 255, and 0.5 gives 127.5, rounded
    // to 128.
    auto byte = [](float channel) {
        return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

} // namespace

DrawNode* DrawNode::create(float lineWidth) {
    return createInitialised<DrawNode>([&](DrawNode& node) { return node.init(lineWidth); });
}

bool DrawNode::init(float lineWidth) {
    lineWidth_ = lineWidth;
    return Node::init();
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color) {
    // The corners may come in either order: (5, 1) and (2, 4) give the low corner (2, 1) and a
    // size of 3 by 3.
    const Vec2 low(std::min(origin.x, destination.x), std::min(origin.y, destination.y));
    const Vec2 high(std::max(origin.x, destination.x), std::max(origin.y, destination.y));
    quads_.push_back(
        makeSolidQuad(Rect(low, Size(high.x - low.x, high.y - low.y)), toBytes(color)));
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& color) {
    quads_.push_back(makeLineQuad(from, to, lineWidth_, toBytes(color)));
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (quads_.empty()) {
        return;
    }
    // The shapes keep their own colours; the node's opacity and tint multiply them.
    const Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // Start from the stored colours again, as multiplying quads_ in place would darken the shapes
    // further with each draw.
    tinted_ = quads_;
    for (Quad& quad : tinted_) {
        for (Vertex* vertex :
             {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            // The division rounds down: 200 under a tint of 128 gives 100, while 255 leaves a
            // channel unchanged.
            vertex->color.r = static_cast<uint8_t>(vertex->color.r * tint.r / 255);
            vertex->color.g = static_cast<uint8_t>(vertex->color.g * tint.g / 255);
            vertex->color.b = static_cast<uint8_t>(vertex->color.b * tint.b / 255);
            vertex->color.a = static_cast<uint8_t>(vertex->color.a * opacity / 255);
        }
    }
    renderer.addQuads(getGlobalZOrder(), {}, tinted_.data(), tinted_.size(), transform);
}

} // namespace stage
