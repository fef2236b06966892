#pragma once

#include "stage/render/ProgramState.h"
#include "stage/render/RenderTypes.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/Texture.h"
#include "stage/scene/Node.h"

#include <string>

namespace stage {

// A picture: a texture, or a rectangle of one (a sprite frame). Its content
// size is the rectangle's size in points. Drawn tinted by the displayed colour
// and opacity; consecutive sprites of one texture, blend function and program
// state are drawn in one call.
class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file found through the search paths (PNG or JPEG by content).
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with the frame cache's warning, when no frame has the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // The whole texture; the content size follows.
    void setTexture(Texture* texture);
    // Loads the file through the texture cache; a missing file leaves the sprite as it was.
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // A rectangle of the texture in pixels (y down); the content size follows.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    // A missing frame name logs and leaves the sprite as it was.
    void setSpriteFrame(const std::string& name);
    // The frame shown now (made from the texture and rectangle).
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The state the sprite draws with; null for the layer's textured program.
    virtual void setProgramState(ProgramState* state) { programState_ = state; }
    ProgramState* getProgramState() const { return programState_.get(); }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Color4B vertexColor() const;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
    RefPtr<ProgramState> programState_;
};

} // namespace stage
