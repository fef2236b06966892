#pragma once

#include "stage/math/Color.h"

#include <cstdint>

namespace stage {

class ProgramState;
class Texture;

// One vertex as the GPU reads it: position in design points (already through
// the node's transform), colour (tint and opacity), texture coordinates.
struct Vertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};

// Two triangles: (bottomLeft, bottomRight, topLeft) and (topLeft, bottomRight, topRight).
struct Quad {
    Vertex bottomLeft, bottomRight, topLeft, topRight;
};

// GL blend factors (the GL constants themselves), colours not premultiplied.
struct BlendFunc {
    uint32_t source = 0x0302;      // GL_SRC_ALPHA
    uint32_t destination = 0x0303; // GL_ONE_MINUS_SRC_ALPHA

    static constexpr BlendFunc alphaBlend() { return {0x0302, 0x0303}; }
    static constexpr BlendFunc additive() { return {0x0302, 1}; } // GL_SRC_ALPHA, GL_ONE
    static constexpr BlendFunc opaque() { return {1, 0}; }        // GL_ONE, GL_ZERO
    constexpr bool operator==(const BlendFunc&) const = default;
};

// What one piece of geometry is drawn with. Consecutive geometry with equal
// materials is drawn in one call. A null texture means the renderer's white
// pixel; a null program state its default state of the textured program.
struct Material {
    Texture* texture = nullptr;
    BlendFunc blend;
    ProgramState* programState = nullptr;
};

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t drawnVertices = 0;
    uint32_t commands = 0;
};

} // namespace stage
