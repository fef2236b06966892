/*
 * Draws a node as one solid rectangle of its content size. Each create ends in the initWithColor
 * that takes a size, which splits the given colour into the node's colour and its opacity. On
 * draw, the displayed values of both are joined again into the colour of the quad.
 */
#include "stage/render/ColorLayer.h"

#include "render/CreateHelpers.h"
#include "render/QuadGeometry.h"
#include "render/RenderScale.h"
#include "stage/render/Renderer.h"

namespace stage {

ColorLayer* ColorLayer::create() {
    return createInitialised<ColorLayer>([](ColorLayer& layer) { return layer.init(); });
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    return createInitialised<ColorLayer>(
        [&](ColorLayer& layer) { return layer.initWithColor(color); });
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createInitialised<ColorLayer>(
        [&](ColorLayer& layer) { return layer.initWithColor(color, width, height); });
}

bool ColorLayer::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool ColorLayer::initWithColor(const Color4B& color) {
    // The window size is read once, at initialisation; a later change of the window does not reach
    // the layer from here.
    const Size window = renderWindowSize();
    return initWithColor(color, window.width, window.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    // The rectangle starts at the node's own origin; the transform passed along places it.
    const Quad quad = makeSolidQuad(Rect(Vec2::zero(), getContentSize()),
                                    Color4B(getDisplayedColor(), getDisplayedOpacity()));
    renderer.addQuads(getGlobalZOrder(), {nullptr, blend_, nullptr}, &quad, 1, transform);
}

} // namespace stage
