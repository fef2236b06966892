#pragma once

#include "stage/render/RenderTypes.h"
#include "stage/render/TextRasterizer.h"
#include "stage/render/Texture.h"
#include "stage/scene/Node.h"

#include <string>

namespace stage {

class Image;

// A line or block of UTF-8 text from a TTF font (the layer's default font
// when the file is missing). Every change lays the text out again at once, so
// the content size is always current; the texture is made when it is drawn.
// The node's colour and opacity tint the text with its effects.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                HorizontalAlignment horizontal = HorizontalAlignment::Left,
                                VerticalAlignment vertical = VerticalAlignment::Top);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, HorizontalAlignment horizontal,
                     VerticalAlignment vertical);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return style_.fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    // After shrinking to fit, the size actually drawn.
    float getRenderedFontSize() const { return renderedFontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.textColor; }
    // Zero: as large as the text. A width wraps lines at spaces.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return style_.area; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    HorizontalAlignment getHorizontalAlignment() const { return style_.horizontal; }
    VerticalAlignment getVerticalAlignment() const { return style_.vertical; }
    void setShrinkToFit(bool shrink);

    // offset in points, y up; blur in points.
    void enableShadow(const Color4B& color, const Size& offset, float blur = 0);
    void disableShadow();
    void enableOutline(const Color4B& color, float size);
    void disableOutline();
    const TextStyle& getTextStyle() const { return style_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    // The text's pixels as drawn (rows from the top), for tests and tools.
    const Image* getRenderedImage() const { return image_.get(); }

private:
    void layOut();

    std::string text_;
    TextStyle style_;
    float renderedFontSize_ = 0;
    RefPtr<Image> image_;
    RefPtr<Texture> texture_;
    bool textureStale_ = false;
    BlendFunc blend_;
};

} // namespace stage
