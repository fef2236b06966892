#pragma once

#include "stage/math/Color.h"
#include "stage/scene/TransitionScene.h"

namespace stage {

// Replaces a scene through a colour: the outgoing scene fades into the colour
// over the first half of the time, the incoming scene fades out of it over
// the second half.
class TransitionFade : public TransitionScene {
public:
    static constexpr float defaultDuration = 0.5f;

    static TransitionFade* create(float duration, Scene* incoming,
                                  const Color3B& color = Color3B::black());
    bool init(float duration, Scene* incoming, const Color3B& color);

    const Color3B& getColor() const { return color_; }
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Color3B color_;
};

} // namespace stage
