/*
 * Draws a string as a single textured quad. A change of text or style goes into text_ or style_
 * and then through layOut, which rasterises the text at once and updates the content size, so the
 * label can be measured before it is ever drawn. The texture is made later, in draw, when
 * textureStale_ says the image has changed; several changes between two frames therefore rasterise
 * several times but upload once.
 */
#include "stage/render/Label.h"

#include "render/CreateHelpers.h"
#include "render/Owned.h"
#include "render/QuadGeometry.h"
#include "render/RenderScale.h"
#include "stage/render/Image.h"
#include "stage/render/Renderer.h"

namespace stage {

Label* Label::create() {
    return createInitialised<Label>([](Label& label) { return label.init(); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, HorizontalAlignment horizontal,
                            VerticalAlignment vertical) {
    return createInitialised<Label>([&](Label& label) {
        return label.initWithTTF(text, fontFile, fontSize, dimensions, horizontal, vertical);
    });
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

// Fills the fields directly instead of calling the setters, so the text is laid out once rather
// than once per property.
bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, HorizontalAlignment horizontal,
                        VerticalAlignment vertical) {
    if (!init()) {
        return false;
    }
    text_ = text;
    style_.fontFile = fontFile;
    style_.fontSize = fontSize;
    style_.area = dimensions;
    style_.horizontal = horizontal;
    style_.vertical = vertical;
    layOut();
    return true;
}

void Label::layOut() {
    const float scale = renderContentScale();
    // Starts as the requested size; the rasteriser gets its address and can replace it with the
    // size it really used.
    renderedFontSize_ = style_.fontSize;
    image_ =
        TextRasterizer::getInstance().rasterizeShared(text_, style_, scale, &renderedFontSize_);
    textureStale_ = true;
    if (image_) {
        // The image is in pixels, the node in points: 200x60 pixels at a scale of 2 give a content
        // size of 100x30.
        setContentSize(
            Size(static_cast<float>(image_->getWidth()), static_cast<float>(image_->getHeight())) /
            scale);
    } else {
        // Without an image the label still takes up the area it was given.
        setContentSize(style_.area);
    }
}

// An unchanged string is skipped, so setting the same text every frame costs no rasterising. The
// other setters lay out again each time.
void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        layOut();
    }
}

void Label::setFontFile(const std::string& fontFile) {
    style_.fontFile = fontFile;
    layOut();
}

void Label::setFontSize(float size) {
    style_.fontSize = size;
    layOut();
}

void Label::setTextColor(const Color4B& color) {
    style_.textColor = color;
    layOut();
}

void Label::setDimensions(const Size& dimensions) {
    style_.area = dimensions;
    layOut();
}

void Label::setHorizontalAlignment(HorizontalAlignment alignment) {
    style_.horizontal = alignment;
    layOut();
}

void Label::setVerticalAlignment(VerticalAlignment alignment) {
    style_.vertical = alignment;
    layOut();
}

void Label::setShrinkToFit(bool shrink) {
    style_.shrinkToFit = shrink;
    layOut();
}

void Label::enableShadow(const Color4B& color, const Size& offset, float blur) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = Vec2(offset.width, offset.height);
    style_.shadowBlur = blur;
    layOut();
}

// Only the flag is cleared; colour, offset and blur stay in the style.
void Label::disableShadow() {
    style_.shadow = false;
    layOut();
}

void Label::enableOutline(const Color4B& color, float size) {
    style_.outline = true;
    style_.outlineColor = color;
    style_.outlineSize = size;
    layOut();
}

void Label::disableOutline() {
    style_.outline = false;
    layOut();
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!image_) {
        return;
    }
    if (textureStale_) {
        texture_ = makeOwned<Texture>(image_.get());
        // Cleared even when no texture could be made, so a failure isn't tried again until the
        // next layout.
        textureStale_ = false;
    }
    if (!texture_) {
        return;
    }
    const Size pixels(static_cast<float>(image_->getWidth()),
                      static_cast<float>(image_->getHeight()));
    // The source region is the whole image in pixels, while the target rectangle is in points. The
    // node's displayed colour and opacity tint the quad, so changing them needs no new layout.
    const Quad quad =
        makeRegionQuad({Rect(Vec2::zero(), pixels), pixels}, Rect(Vec2::zero(), getContentSize()),
                       Color4B(getDisplayedColor(), getDisplayedOpacity()));
    renderer.addQuads(getGlobalZOrder(), {texture_.get(), blend_, nullptr}, &quad, 1, transform);
}

} // namespace stage
