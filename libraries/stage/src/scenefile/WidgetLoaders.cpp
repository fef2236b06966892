/*
 * Turns named properties from a scene file into setter calls on widgets, texts, layouts, scroll
 * views and buttons. Each apply override checks the node's real type with a cast, compares the
 * property name, and hands whatever it does not recognize to its base loader, so a lookup climbs
 * from the most specific loader towards NodeLoader. Most values go straight to a setter, but text
 * effects and button images need several properties at once. Those are collected in a record held
 * by the loader for one node at a time, which makes the result depend on the order in which that
 * node's properties arrive.
 */
#include "scenefile/LoaderHelpers.h"
#include "stage/render/Label.h"
#include "stage/scenefile/AnimationManager.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Button.h"
#include "stage/ui/Layout.h"
#include "stage/ui/ScrollView.h"
#include "stage/ui/Text.h"

namespace stage::scenefile {

namespace {

// A part of a whole; a container without size gives 0 rather than infinity.
float fractionOf(float part, float whole) {
    return whole != 0 ? part / whole : 0;
}

// The container size comes from the reader's animation manager. A reader without one yields a
// default Size, and callers pass both dimensions through fractionOf, which handles a zero
// dimension.
Size containerSizeOf(const Node* node, const Property& property) {
    const AnimationManager* animations = property.reader.getAnimationManager();
    return animations ? animations->getContainerSize(node) : Size();
}

} // namespace

// --- Widget ---

WidgetLoader* WidgetLoader::create() {
    return stage::create<WidgetLoader>();
}

Node* WidgetLoader::createNode(Node*, Reader&) {
    return ui::Widget::create();
}

// The cast is tested first, so the later branches may use the widget without checking it again. A
// node of another type goes to NodeLoader whatever the property name.
void WidgetLoader::applyCheck(Node* node, const Property& property, bool value) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    const std::string_view name = property.name;
    if (!widget) {
        NodeLoader::applyCheck(node, property, value);
    } else if (name == "enabled") {
        widget->setEnabled(value);
    } else if (name == "bright") {
        widget->setBright(value);
    } else if (name == "highlighted") {
        widget->setHighlighted(value);
    } else if (name == "ignoreContentAdaptWithSize") {
        // The value is passed on unchanged: true under this property name means that the widget
        // takes its size from its content.
        widget->setSizeFromContent(value);
    } else if (name == "touchEnabled") {
        widget->setTouchEnabled(value);
    } else if (name == "swallowTouches") {
        widget->setSwallowTouches(value);
    } else if (name == "propagateTouchEvents") {
        widget->setPropagateTouchEvents(value);
    } else {
        NodeLoader::applyCheck(node, property, value);
    }
}

// Handles the two enum properties that can switch a widget to percent values. The file supplies
// only the type here, so the percentages are derived from the size or position the widget already
// has; those must be applied earlier, or the fractions come from stale values. A number that
// labelled does not accept leaves the widget as it was and is not offered to NodeLoader.
void WidgetLoader::applyLabelledInteger(Node* node, const Property& property, int value) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (widget && property.name == "sizeType") {
        const auto type = labelled<ui::SizeType>(property, value, 2);
        if (!type) {
            return;
        }
        widget->setSizeType(*type);
        // The current size is turned into a share of the container. A widget 50 wide and 30 high
        // in a 200 by 120 container gets 0.25 for both; a container without width gives 0 for the
        // horizontal share.
        if (*type == ui::SizeType::Percent) {
            const Size container = containerSizeOf(node, property);
            const Size size = widget->getContentSize();
            widget->setSizePercent({fractionOf(size.width, container.width),
                                    fractionOf(size.height, container.height)});
        }
    } else if (widget && property.name == "positionType") {
        const auto type = labelled<ui::PositionType>(property, value, 2);
        if (!type) {
            return;
        }
        if (*type == ui::PositionType::Percent) {
            const Size container = containerSizeOf(node, property);
            // The position is read while the previous position type is still in force, because
            // setPositionType runs only after the percentages are stored. Moving that call up
            // could change what is read here.
            const Vec2 position = widget->getPosition();
            widget->setPositionPercent({fractionOf(position.x, container.width),
                                        fractionOf(position.y, container.height)});
        }
        widget->setPositionType(*type);
    } else {
        NodeLoader::applyLabelledInteger(node, property, value);
    }
}

void WidgetLoader::applyBlock(Node* node, const Property& property, const BlockData* block) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (widget && property.name == "block") {
        // A null block still counts as handled: the widget keeps the listener it had, and the
        // property does not reach NodeLoader.
        if (block) {
            widget->setClickListener(block->handler);
        }
    } else {
        NodeLoader::applyBlock(node, property, block);
    }
}

// --- Text ---

TextLoader* TextLoader::create() {
    return stage::create<TextLoader>();
}

Node* TextLoader::createNode(Node*, Reader&) {
    return ui::Text::create();
}

// Returns the effect settings collected for this node, starting from defaults whenever the node
// differs from the last one asked for. Only one node is remembered, so all effect properties of a
// text must arrive before those of another; going from A to B and back to A starts A afresh. The
// reference points at the loader's own record, which the next call for a different node
// overwrites.
TextLoader::Effects& TextLoader::effectsOf(const Node* node) {
    if (node != effectsNode_) {
        effectsNode_ = node;
        effects_ = Effects();
    }
    return effects_;
}

void TextLoader::applyCheck(Node* node, const Property& property, bool value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "touchScaleChangeEnabled") {
        text->setTouchScaleChangeEnabled(value);
    } else if (text && property.name == "shadowEnabled") {
        // Only recorded here. The shadow is created when shadowBlurRadius arrives, and the outline
        // likewise waits for outlineSize.
        effectsOf(node).shadowEnabled = value;
    } else if (text && property.name == "outlineEnabled") {
        effectsOf(node).outlineEnabled = value;
    } else {
        WidgetLoader::applyCheck(node, property, value);
    }
}

void TextLoader::applyColor(Node* node, const Property& property, Color3B value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "textColor") {
        // The property carries no alpha, so the text color is made fully opaque.
        text->setTextColor(Color4B(value, 255));
    } else if (text && property.name == "shadowColor") {
        effectsOf(node).shadowColor = value;
    } else if (text && property.name == "outlineColor") {
        effectsOf(node).outlineColor = value;
    } else {
        WidgetLoader::applyColor(node, property, value);
    }
}

void TextLoader::applyByte(Node* node, const Property& property, uint8_t value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "shadowOpacity") {
        effectsOf(node).shadowOpacity = value;
    } else if (text && property.name == "outlineOpacity") {
        effectsOf(node).outlineOpacity = value;
    } else {
        WidgetLoader::applyByte(node, property, value);
    }
}

// The blur radius and the outline size act as triggers: each combines its own value with what
// effectsOf has collected and makes the single call that creates the effect. Enabled flag, color,
// opacity and shadow offset must therefore come first; one that arrives later changes the record
// but not the text. With shadowEnabled true and shadowOffset (2, -2), a shadowBlurRadius of 3
// calls enableShadow with an offset of 2 by -2 and radius 3.
void TextLoader::applyInteger(Node* node, const Property& property, int value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "shadowBlurRadius") {
        const Effects& effects = effectsOf(node);
        // A disabled effect makes no call at all, so nothing is switched off on the text either.
        if (effects.shadowEnabled) {
            text->enableShadow(Color4B(effects.shadowColor, effects.shadowOpacity),
                               Size(effects.shadowOffset.x, effects.shadowOffset.y), value);
        }
    } else if (text && property.name == "outlineSize") {
        const Effects& effects = effectsOf(node);
        if (effects.outlineEnabled) {
            text->enableOutline(Color4B(effects.outlineColor, effects.outlineOpacity), value);
        }
    } else {
        WidgetLoader::applyInteger(node, property, value);
    }
}

void TextLoader::applyLabelledInteger(Node* node, const Property& property, int value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "textHorizontalAlignment") {
        // If labelled gives no result, the text keeps its alignment and the base loader is not
        // asked.
        if (const auto alignment = labelled<HorizontalAlignment>(property, value, 3)) {
            text->setTextHorizontalAlignment(*alignment);
        }
    } else if (text && property.name == "textVerticalAlignment") {
        if (const auto alignment = labelled<VerticalAlignment>(property, value, 3)) {
            text->setTextVerticalAlignment(*alignment);
        }
    } else {
        WidgetLoader::applyLabelledInteger(node, property, value);
    }
}

void TextLoader::applyPoint(Node* node, const Property& property, Vec2 value) {
    // The cast serves only as a type test, since the offset goes into the record and not to the
    // text itself.
    if (dynamic_cast<ui::Text*>(node) && property.name == "shadowOffset") {
        effectsOf(node).shadowOffset = value;
    } else {
        WidgetLoader::applyPoint(node, property, value);
    }
}

void TextLoader::applySize(Node* node, const Property& property, Size value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "textAreaSize") {
        text->setTextAreaSize(value);
    } else {
        WidgetLoader::applySize(node, property, value);
    }
}

void TextLoader::applyScaledFloat(Node* node, const Property& property, float value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "fontSize") {
        text->setFontSize(value);
    } else {
        WidgetLoader::applyScaledFloat(node, property, value);
    }
}

void TextLoader::applyText(Node* node, const Property& property, const std::string& value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "string") {
        text->setString(value);
    } else {
        WidgetLoader::applyText(node, property, value);
    }
}

void TextLoader::applyFont(Node* node, const Property& property, const std::string& value) {
    auto* text = dynamic_cast<ui::Text*>(node);
    if (text && property.name == "fontName") {
        text->setFontName(value);
    } else {
        WidgetLoader::applyFont(node, property, value);
    }
}

// --- Layout ---

LayoutLoader* LayoutLoader::create() {
    return stage::create<LayoutLoader>();
}

Node* LayoutLoader::createNode(Node*, Reader&) {
    return ui::Layout::create();
}

void LayoutLoader::applyColor(Node* node, const Property& property, Color3B value) {
    auto* layout = dynamic_cast<ui::Layout*>(node);
    if (layout && property.name == "backgroundColor") {
        layout->setBackgroundColor(value);
        // Giving a color also selects the solid fill, so the file needs no separate property for
        // the fill type.
        layout->setBackgroundColorType(ui::Layout::BackgroundColorType::Solid);
    } else {
        WidgetLoader::applyColor(node, property, value);
    }
}

void LayoutLoader::applyByte(Node* node, const Property& property, uint8_t value) {
    auto* layout = dynamic_cast<ui::Layout*>(node);
    if (layout && property.name == "backgroundColorOpacity") {
        layout->setBackgroundColorOpacity(value);
    } else {
        WidgetLoader::applyByte(node, property, value);
    }
}

// --- ScrollView ---

ScrollViewLoader* ScrollViewLoader::create() {
    return stage::create<ScrollViewLoader>();
}

Node* ScrollViewLoader::createNode(Node*, Reader&) {
    return ui::ScrollView::create();
}

void ScrollViewLoader::applyCheck(Node* node, const Property& property, bool value) {
    auto* view = dynamic_cast<ui::ScrollView*>(node);
    if (view && property.name == "bounceEnabled") {
        view->setBounceEnabled(value);
    } else if (view && property.name == "scrollBarEnabled") {
        view->setScrollBarEnabled(value);
    } else {
        // The fallback is LayoutLoader, the direct base, and not WidgetLoader. Skipping a level
        // would lose the layout's own properties, such as the background color, in overrides that
        // LayoutLoader defines.
        LayoutLoader::applyCheck(node, property, value);
    }
}

void ScrollViewLoader::applyLabelledInteger(Node* node, const Property& property, int value) {
    auto* view = dynamic_cast<ui::ScrollView*>(node);
    if (view && property.name == "direction") {
        if (const auto direction = labelled<ui::ScrollView::Direction>(property, value, 4)) {
            view->setDirection(*direction);
        }
    } else {
        LayoutLoader::applyLabelledInteger(node, property, value);
    }
}

void ScrollViewLoader::applySize(Node* node, const Property& property, Size value) {
    auto* view = dynamic_cast<ui::ScrollView*>(node);
    if (view && property.name == "innerContainerSize") {
        view->setInnerContainerSize(value);
        // The jump has to follow the resize, so that the top is worked out from the new inner
        // size.
        view->jumpToTop();
    } else {
        LayoutLoader::applySize(node, property, value);
    }
}

// --- Button ---

ButtonLoader* ButtonLoader::create() {
    return stage::create<ButtonLoader>();
}

Node* ButtonLoader::createNode(Node*, Reader&) {
    return ui::Button::create();
}

// Keeps one image record for the current button in the same way as TextLoader::effectsOf: a
// different node resets it to defaults, so the properties of two buttons must not be interleaved.
ButtonLoader::Images& ButtonLoader::imagesOf(const Node* node) {
    if (node != imagesNode_) {
        imagesNode_ = node;
        images_ = Images();
    }
    return images_;
}

void ButtonLoader::applyCheck(Node* node, const Property& property, bool value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    const std::string_view name = property.name;
    if (button && name == "pressedActionEnabled") {
        button->setPressedActionEnabled(value);
    } else if (button && name == "scale9Enabled") {
        button->setScale9Enabled(value);
    } else if (button &&
               (name == "normalSpriteFrameEnabled" || name == "pressedSpriteFrameEnabled" ||
                name == "disabledSpriteFrameEnabled")) {
        // The three states share this one flag, so each state's flag must come before its own
        // sprite frame and after the previous state's. In the order normal flag true, normal
        // frame, pressed flag false, pressed frame, the normal image is loaded and the pressed one
        // is skipped.
        imagesOf(node).enabled = value;
    } else {
        WidgetLoader::applyCheck(node, property, value);
    }
}

void ButtonLoader::applyColor(Node* node, const Property& property, Color3B value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "titleColor") {
        button->setTitleColor(value);
    } else {
        WidgetLoader::applyColor(node, property, value);
    }
}

void ButtonLoader::applyPoint(Node* node, const Property& property, Vec2 value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "titleAnchorPoint") {
        // Without a title label the anchor point is dropped, and it is not passed on as some other
        // point property.
        if (Label* title = button->getTitleLabel()) {
            title->setAnchorPoint(value);
        }
    } else {
        WidgetLoader::applyPoint(node, property, value);
    }
}

void ButtonLoader::applyFloat(Node* node, const Property& property, float value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "zoomScale") {
        button->setZoomScale(value);
    } else {
        WidgetLoader::applyFloat(node, property, value);
    }
}

void ButtonLoader::applyScaledFloat(Node* node, const Property& property, float value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "titleFontSize") {
        button->setTitleFontSize(value);
    } else {
        WidgetLoader::applyScaledFloat(node, property, value);
    }
}

// The button title arrives as a plain string, whereas TextLoader receives its string through
// applyText. Moving either one to the other override would stop it from matching.
void ButtonLoader::applyString(Node* node, const Property& property, const std::string& value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "titleText") {
        button->setTitleText(value);
    } else {
        WidgetLoader::applyString(node, property, value);
    }
}

void ButtonLoader::applyFont(Node* node, const Property& property, const std::string& value) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (button && property.name == "titleFontName") {
        button->setTitleFontName(value);
    } else {
        WidgetLoader::applyFont(node, property, value);
    }
}

// Runs before applySpriteFrame and leaves the image's name and kind in the record, because the
// button loads its textures by name and not from a SpriteFrame. A null result stands for a
// disabled state, an empty image name or a frame the base loader could not find.
SpriteFrame* ButtonLoader::resolveSpriteFrame(Node* node, const Property& property,
                                              const SpriteFrameName& name) {
    Images& images = imagesOf(node);
    if (!images.enabled || name.image.empty()) {
        return nullptr;
    }
    SpriteFrame* frame = WidgetLoader::resolveSpriteFrame(node, property, name);
    // The record is updated only on success. After a failure it still holds the previous image,
    // which is why applySpriteFrame must not use it when the frame is null.
    if (frame) {
        images.kind =
            name.sheet.empty() ? ui::TextureKind::LocalFile : ui::TextureKind::SpriteFrame;
        // An image without a sheet is a file of its own and gets the root path in front, joined
        // without adding a separator: root "ui/" and image "ok.png" give "ui/ok.png". With a
        // sheet, the name stays "ok.png" and is looked up as a sprite frame.
        images.name = name.sheet.empty() ? property.reader.getRootPath() + std::string(name.image)
                                         : std::string(name.image);
    }
    return frame;
}

// Here the frame only signals that resolving succeeded; what gets loaded is the name and kind that
// resolveSpriteFrame stored just before. Another resolve between the two calls would put the wrong
// image on this state.
void ButtonLoader::applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) {
    auto* button = dynamic_cast<ui::Button*>(node);
    const std::string_view name = property.name;
    if (!button || (name != "normalSpriteFrame" && name != "pressedSpriteFrame" &&
                    name != "disabledSpriteFrame")) {
        WidgetLoader::applySpriteFrame(node, property, frame);
        return;
    }
    const Images& images = imagesOf(node);
    // A missing or disabled image leaves the button's current texture for that state in place.
    if (!frame || !images.enabled) {
        return;
    }
    if (name == "normalSpriteFrame") {
        button->loadNormalTexture(images.name, images.kind);
    } else if (name == "pressedSpriteFrame") {
        button->loadPressedTexture(images.name, images.kind);
    } else {
        // Only disabledSpriteFrame can get here, since the check at the top has already sent other
        // names to the base loader. A new state name has to be added in both places.
        button->loadDisabledTexture(images.name, images.kind);
    }
}

} // namespace stage::scenefile
