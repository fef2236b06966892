#pragma once

#include "stage/render/ProgramState.h"
#include "stage/render/RenderTypes.h"
#include "stage/render/SpriteFrame.h"
#include "stage/scene/Node.h"

#include <string>
#include <vector>

namespace stage {

// A picture stretched over its content size. Sliced rendering keeps the four
// corners at their size and stretches the edges and the centre; simple
// rendering stretches the whole picture. The content size starts as the
// picture's size.
class Scale9Sprite : public Node {
public:
    enum class RenderingType { Simple, Sliced };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    // A rectangle of the file's picture, in pixels (y down).
    static Scale9Sprite* create(const std::string& file, const Rect& rectInPixels);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);

    // Every init runs the virtual `init` first, so a subclass's own set-up
    // happens on every creation path.
    bool init() override;
    bool initWithFile(const std::string& file, const Rect& rectInPixels = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    // Shows another picture; `capInsets` is the centre rectangle in the
    // frame's pixels (empty: the middle third). The content size becomes the
    // picture's size when it was empty. False for a null frame.
    virtual bool updateWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // Loads the file as the picture; false (logged) when it is missing.
    bool setTextureFile(const std::string& file);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    // The picture's own size in points.
    Size getOriginalSize() const;

    void setRenderingType(RenderingType type) { renderingType_ = type; }
    RenderingType getRenderingType() const { return renderingType_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    virtual void setProgramState(ProgramState* state) { programState_ = state; }
    ProgramState* getProgramState() const { return programState_.get(); }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    RenderingType renderingType_ = RenderingType::Sliced;
    BlendFunc blend_;
    RefPtr<ProgramState> programState_;
    std::vector<Quad> quads_;
};

} // namespace stage
