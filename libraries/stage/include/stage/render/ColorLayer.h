#pragma once

#include "stage/math/Color.h"
#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

namespace stage {

// A filled rectangle over its content size (the window by default). The
// colour's alpha becomes the node's opacity, so fades act on it.
class ColorLayer : public Node {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

private:
    BlendFunc blend_;
};

} // namespace stage
