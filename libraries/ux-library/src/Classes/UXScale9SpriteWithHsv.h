#pragma once

// A scale-9 sprite drawn through the HSV program, with its own colour matrix
// as the "u_hsv" uniform: the image renderer of the extended button, which
// greys itself out with saturation 0 and lights its pressed image with
// brightness. Every sprite has its own program state (so its own matrix);
// all share one compiled program. The matrix is rebuilt at draw time, so any
// number of setter calls between two frames cost one rebuild.

#include "UXHsvProtocol.h"
#include "stage/render/Scale9Sprite.h"

#include <string>

namespace ux {

class Scale9SpriteWithHsv : public stage::Scale9Sprite, public HsvProtocol {
public:
    // Autoreleased, or null when initialisation fails.
    static Scale9SpriteWithHsv* create();
    static Scale9SpriteWithHsv* create(const std::string& file);
    static Scale9SpriteWithHsv* create(const std::string& file, const stage::Rect& rectInPixels);
    static Scale9SpriteWithHsv* createWithSpriteFrame(stage::SpriteFrame* frame);
    static Scale9SpriteWithHsv* createWithSpriteFrameName(const std::string& name);

    // Runs on every creation path (the scale-9 sprite's inits all start here).
    bool init() override;
    // A new HSV program state bound to this sprite's matrix, installed on it.
    void createState();
    // Only the sprite's own HSV state is accepted; anything else, null
    // included, is ignored, so the sprite always draws with the HSV program.
    void setProgramState(stage::ProgramState* state) override;
    bool updateWithSpriteFrame(stage::SpriteFrame* frame,
                               const stage::Rect& capInsets = stage::Rect()) override;
    void draw(stage::Renderer& renderer, const stage::Mat4& transform, uint32_t flags) override;

private:
    // Held by the node once installed (the scale-9 sprite's program state).
    stage::ProgramState* hsvProgramState_ = nullptr;
};

} // namespace ux
