/*
 * Builds scale-9 sprites that draw through the HSV program with a matrix of their own. The create
 * functions share one allocation helper and differ only in the base init they call; init then
 * installs the program state. When no state could be made, draw tries again before each frame's
 * drawing, and it refreshes the matrix that the uniform callback hands over.
 */
#include "UXScale9SpriteWithHsv.h"

#include "UXShaderUtils.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramState.h"

#include <new>

namespace ux {
namespace {

// Allocation that cannot throw, then the given init; null (deleted) on failure.
template <typename Init>
Scale9SpriteWithHsv* createWith(Init&& init) {
    auto* sprite = new (std::nothrow) Scale9SpriteWithHsv();
    if (sprite == nullptr) {
        return nullptr;
    }
    // The new sprite holds one reference: a failed init releases it here, a successful one leaves
    // it to the autorelease pool.
    if (!init(*sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Scale9SpriteWithHsv* Scale9SpriteWithHsv::create() {
    return createWith([](Scale9SpriteWithHsv& sprite) { return sprite.init(); });
}

Scale9SpriteWithHsv* Scale9SpriteWithHsv::create(const std::string& file) {
    return createWith([&](Scale9SpriteWithHsv& sprite) { return sprite.initWithFile(file); });
}

Scale9SpriteWithHsv* Scale9SpriteWithHsv::create(const std::string& file,
                                                 const stage::Rect& rectInPixels) {
    return createWith(
        [&](Scale9SpriteWithHsv& sprite) { return sprite.initWithFile(file, rectInPixels); });
}

Scale9SpriteWithHsv* Scale9SpriteWithHsv::createWithSpriteFrame(stage::SpriteFrame* frame) {
    return createWith(
        [&](Scale9SpriteWithHsv& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Scale9SpriteWithHsv* Scale9SpriteWithHsv::createWithSpriteFrameName(const std::string& name) {
    return createWith(
        [&](Scale9SpriteWithHsv& sprite) { return sprite.initWithSpriteFrameName(name); });
}

bool Scale9SpriteWithHsv::init() {
    if (!Scale9Sprite::init()) {
        return false;
    }
    createState();
    return true;
}

void Scale9SpriteWithHsv::createState() {
    stage::ProgramState* state = createHsvProgramState();
    if (state == nullptr) {
        // No GL program yet (no context): drawn plainly; the next draw tries again.
        return;
    }
    // The callback reads the matrix when it runs, not a copy taken now, so later HSV changes need
    // no new state. It captures this, which ties the state to this one sprite.
    state->setUniformCallback("u_hsv", [this](stage::Program&, int location) {
        stage::Program::setUniformMat4(location, getHsvMatrix());
    });
    hsvProgramState_ = state;
    // The qualified call goes straight to the base class, past the filter in the override below.
    Scale9Sprite::setProgramState(state);
}

void Scale9SpriteWithHsv::setProgramState(stage::ProgramState* state) {
    // The null test matters before a state exists: hsvProgramState_ is null then, and a null
    // argument would otherwise match it.
    if (state != nullptr && state == hsvProgramState_) {
        Scale9Sprite::setProgramState(state);
    }
}

bool Scale9SpriteWithHsv::updateWithSpriteFrame(stage::SpriteFrame* frame,
                                                const stage::Rect& capInsets) {
    return Scale9Sprite::updateWithSpriteFrame(frame, capInsets);
}

void Scale9SpriteWithHsv::draw(stage::Renderer& renderer, const stage::Mat4& transform,
                               uint32_t flags) {
    if (hsvProgramState_ == nullptr) {
        createState();
    }
    // Has to precede the base draw, so that the uniform callback finds the current matrix.
    updateMatrix();
    Scale9Sprite::draw(renderer, transform, flags);
}

} // namespace ux
