#pragma once

#include "stage/math/Color.h"
#include "stage/render/TextRasterizer.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {
class Label;
}

namespace stage::ui {

// A widget that shows a text (a label inside). Its size is the text's size,
// unless a text area is given: then the text is laid out in that area with
// its alignments. With touch scale change on, a press grows it by a tenth.
// Clones are made by `makeCloneInstance`, so a subclass clones into itself.
class Text : public Widget {
public:
    static constexpr float TouchScale = 1.1f;

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    // A TTF file; the layer's default font when it is missing.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    // Zero: as large as the text.
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const;
    void setTextHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment getTextVerticalAlignment() const;
    void setTouchScaleChangeEnabled(bool enabled);
    bool isTouchScaleChangeEnabled() const { return touchScaleChange_; }

    // Offset in points (y up), blur radius in points.
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius);
    void disableShadow();
    void enableOutline(const Color4B& color, int size);
    void disableOutline();

    Label* getLabel() const { return label_; }

protected:
    Widget* makeCloneInstance() const override;
    void copyClassProperties(const Widget* source) override;
    void buildRenderers() override;
    void contentSizeChanged() override;
    void showNormalState() override;
    void showPressedState() override;

private:
    // The widget takes the text's size (unless given an area) and centres it.
    void fitToText();

    Label* label_ = nullptr;
    bool touchScaleChange_ = false;
    float normalScale_ = 1;
};

} // namespace stage::ui
