/*
 * Fades from one scene to another through a solid colour. Each visit draws just one of the two
 * scenes, chosen by the half of the duration reached, and then adds a window-sized quad in the
 * fade colour whose opacity follows the progress. The scenes and the timing come from the base
 * class.
 */
#include "stage/render/TransitionFade.h"

#include "render/CreateHelpers.h"
#include "render/QuadGeometry.h"
#include "stage/render/Renderer.h"
#include "stage/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    return createInitialised<TransitionFade>(
        [&](TransitionFade& fade) { return fade.init(duration, incoming, color); });
}

bool TransitionFade::init(float duration, Scene* incoming, const Color3B& color) {
    color_ = color;
    return TransitionScene::init(duration, incoming);
}

void TransitionFade::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const float progress = std::clamp(getProgress(), 0.f, 1.f);
    const bool firstHalf = progress < 0.5f;
    Scene* shown = firstHalf ? getOutgoingScene() : getIncomingScene();
    if (shown) {
        shown->visit(renderer, parentTransform, parentFlags);
    }
    // The veil: opaque at the middle of the time, clear at both ends.
    const float cover = firstHalf ? progress * 2 : (1 - progress) * 2;
    const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(cover, 0.f, 1.f) * 255));
    const Size window = Director::getInstance().getWinSize();
    const Quad veil = makeSolidQuad(Rect(Vec2::zero(), window), Color4B(color_, alpha));
    renderer.addQuads(std::numeric_limits<float>::max(), {}, &veil, 1, parentTransform);
}

} // namespace stage
