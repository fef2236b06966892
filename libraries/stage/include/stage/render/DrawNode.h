#pragma once

#include "stage/math/Color.h"
#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

#include <vector>

namespace stage {

// Shapes drawn in the node's space: solid rectangles and lines. Also the
// usual stencil of a clipping node.
class DrawNode : public Node {
public:
    static DrawNode* create(float lineWidth = 1);
    bool init() override { return init(1); }
    bool init(float lineWidth);

    // The rectangle between two opposite corners.
    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
    void drawLine(Vec2 from, Vec2 to, const Color4F& color);
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    void clear() { quads_.clear(); }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

private:
    std::vector<Quad> quads_;
    std::vector<Quad> tinted_;
    float lineWidth_ = 1;
};

} // namespace stage
