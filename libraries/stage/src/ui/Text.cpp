/*
 * Shows a string through one protected Label and keeps widget and label sizes in step. Which side
 * leads depends on isSizeFromContent(): when true, fitToText() gives the widget the label's size;
 * when false, contentSizeChanged() gives the label the widget's size as its dimensions. Setters
 * for string, font, text area and outline end in fitToText(), while those for color, alignment and
 * shadow do not. Without a label, the label setters do nothing and the getters return defaults.
 */
#include "stage/ui/Text.h"

#include "stage/render/Label.h"

namespace stage::ui {

Text* Text::create() {
    return stage::create<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return stage::create<Text>(text, fontName, fontSize);
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    // Set before the first fit, so the widget starts with the label's size.
    setSizeFromContent(true);
    fitToText();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!init()) {
        return false;
    }
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void Text::buildRenderers() {
    label_ = Label::create();
    if (label_) {
        addProtectedChild(label_, -1);
    }
}

void Text::fitToText() {
    if (!label_) {
        return;
    }
    if (isSizeFromContent()) {
        // When the size does not change, contentSizeChanged() is not run, so the label is centered
        // again below in either case.
        setContentSize(label_->getContentSize());
    }
    const Size size = getContentSize();
    label_->setPosition({size.width / 2, size.height / 2});
}

void Text::contentSizeChanged() {
    Widget::contentSizeChanged();
    if (!label_) {
        return;
    }
    if (!isSizeFromContent()) {
        // A size set from outside becomes the box the label lays its text out in; with size from
        // content this would pin the label to the size it had just reported.
        label_->setDimensions(getContentSize());
    }
    const Size size = getContentSize();
    label_->setPosition({size.width / 2, size.height / 2});
}

void Text::setString(const std::string& text) {
    if (label_) {
        label_->setString(text);
        fitToText();
    }
}

const std::string& Text::getString() const {
    // A reference is returned, so the fallback has to outlive the call.
    static const std::string none;
    return label_ ? label_->getString() : none;
}

void Text::setFontName(const std::string& fontName) {
    if (label_) {
        label_->setFontFile(fontName);
        fitToText();
    }
}

const std::string& Text::getFontName() const {
    static const std::string none;
    return label_ ? label_->getFontFile() : none;
}

void Text::setFontSize(float size) {
    if (label_) {
        label_->setFontSize(size);
        fitToText();
    }
}

float Text::getFontSize() const {
    return label_ ? label_->getFontSize() : 0;
}

void Text::setTextColor(const Color4B& color) {
    if (label_) {
        label_->setTextColor(color);
    }
}

const Color4B& Text::getTextColor() const {
    static const Color4B white;
    return label_ ? label_->getTextColor() : white;
}

void Text::setTextAreaSize(const Size& size) {
    if (label_) {
        label_->setDimensions(size);
        fitToText();
    }
}

Size Text::getTextAreaSize() const {
    return label_ ? label_->getDimensions() : Size();
}

void Text::setTextHorizontalAlignment(HorizontalAlignment alignment) {
    if (label_) {
        label_->setHorizontalAlignment(alignment);
    }
}

HorizontalAlignment Text::getTextHorizontalAlignment() const {
    return label_ ? label_->getHorizontalAlignment() : HorizontalAlignment::Left;
}

void Text::setTextVerticalAlignment(VerticalAlignment alignment) {
    if (label_) {
        label_->setVerticalAlignment(alignment);
    }
}

VerticalAlignment Text::getTextVerticalAlignment() const {
    return label_ ? label_->getVerticalAlignment() : VerticalAlignment::Top;
}

void Text::setTouchScaleChangeEnabled(bool enabled) {
    touchScaleChange_ = enabled;
    // The scale at this call is what showNormalState() returns to, so the wanted scale has to be
    // set first.
    normalScale_ = getScale();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    if (label_) {
        label_->enableShadow(color, offset, static_cast<float>(blurRadius));
    }
}

void Text::disableShadow() {
    if (label_) {
        label_->disableShadow();
    }
}

void Text::enableOutline(const Color4B& color, int size) {
    if (label_) {
        label_->enableOutline(color, static_cast<float>(size));
        fitToText();
    }
}

void Text::disableOutline() {
    if (label_) {
        label_->disableOutline();
        fitToText();
    }
}

void Text::showNormalState() {
    if (touchScaleChange_) {
        setScale(normalScale_);
    }
}

void Text::showPressedState() {
    if (touchScaleChange_) {
        // Computed from the stored scale, not the current one, so repeated presses do not build
        // up.
        setScale(normalScale_ * TouchScale);
    }
}

Widget* Text::makeCloneInstance() const {
    return Text::create();
}

void Text::copyClassProperties(const Widget* source) {
    Widget::copyClassProperties(source);
    const auto* text = dynamic_cast<const Text*>(source);
    if (!text || !text->label_ || !label_) {
        return;
    }
    const TextStyle& style = text->label_->getTextStyle();
    setFontName(style.fontFile);
    setFontSize(style.fontSize);
    setTextColor(style.textColor);
    setTextHorizontalAlignment(style.horizontal);
    setTextVerticalAlignment(style.vertical);
    // Set straight on the label, as are shadow and outline; the fitToText() calls in the two
    // setters below bring the widget's size up to date.
    label_->setShrinkToFit(style.shrinkToFit);
    if (style.shadow) {
        label_->enableShadow(style.shadowColor, Size(style.shadowOffset.x, style.shadowOffset.y),
                             style.shadowBlur);
    }
    if (style.outline) {
        label_->enableOutline(style.outlineColor, style.outlineSize);
    }
    // clone() has already set the copy's content size, which may have changed the label's
    // dimensions; the source's own area replaces them here.
    setTextAreaSize(style.area);
    setString(text->getString());
    touchScaleChange_ = text->touchScaleChange_;
    // Copied as a field: setTouchScaleChangeEnabled() would take the copy's current scale, which
    // is the pressed one if the source was cloned while pressed.
    normalScale_ = text->normalScale_;
}

} // namespace stage::ui
