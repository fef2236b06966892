#pragma once

// The loaders of the default library (LoaderLibrary::createWithDefaults), one
// per class name. Each handles the properties listed with it and hands every
// other name to its base, down to NodeLoader's standard node properties.
// Labelled integers outside their list are logged and skipped. A hook whose
// node is not of the loader's class (a loader made for another class) hands
// the property on as well.

#include "stage/scenefile/NodeLoader.h"
#include "stage/ui/Button.h"

#include <string>
#include <string_view>
#include <vector>

namespace stage::scenefile {

// "Sprite": spriteFrame (spriteFrame), flippedX, flippedY (check).
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) override;
};

// "Scale9Sprite": spriteFrame (spriteFrame), renderingType (labelledInteger:
// 0 simple, 1 sliced).
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyLabelledInteger(Node* node, const Property& property, int value) override;
    void applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) override;
};

// "ColorLayer": a colour layer; its colour, opacity and size are node properties.
class ColorLayerLoader : public NodeLoader {
public:
    static ColorLayerLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
};

// "Label": string (text), fontName (font), fontSize (scaledFloat), dimensions
// (size), textColor (color), horizontalAlignment (labelledInteger: 0 left, 1
// centre, 2 right), verticalAlignment (0 top, 1 centre, 2 bottom).
class LabelLoader : public NodeLoader {
public:
    static LabelLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyColor(Node* node, const Property& property, Color3B value) override;
    void applyLabelledInteger(Node* node, const Property& property, int value) override;
    void applySize(Node* node, const Property& property, Size value) override;
    void applyScaledFloat(Node* node, const Property& property, float value) override;
    void applyText(Node* node, const Property& property, const std::string& value) override;
    void applyFont(Node* node, const Property& property, const std::string& value) override;
};

// "Widget": enabled, bright, highlighted, ignoreContentAdaptWithSize (the
// size follows the content), touchEnabled, swallowTouches,
// propagateTouchEvents (check); sizeType, positionType (labelledInteger: 0
// absolute, 1 percent; percent also takes the current size or position as a
// fraction of the container size, so write it after contentSize or
// position); block (block): the click listener.
class WidgetLoader : public NodeLoader {
public:
    static WidgetLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applyLabelledInteger(Node* node, const Property& property, int value) override;
    void applyBlock(Node* node, const Property& property, const BlockData* block) override;
};

// "Text": string (text), fontName (font), fontSize (scaledFloat), textColor
// (color, opaque), textAreaSize (size), textHorizontalAlignment,
// textVerticalAlignment (labelledInteger as for labels),
// touchScaleChangeEnabled (check); the shadow: shadowEnabled (check),
// shadowColor (color), shadowOpacity (byte), shadowOffset (point), then
// shadowBlurRadius (integer) applies it; the outline: outlineEnabled
// (check), outlineColor (color), outlineOpacity (byte), then outlineSize
// (integer) applies it. Effect settings belong to the node being read.
class TextLoader : public WidgetLoader {
public:
    static TextLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applyColor(Node* node, const Property& property, Color3B value) override;
    void applyByte(Node* node, const Property& property, uint8_t value) override;
    void applyInteger(Node* node, const Property& property, int value) override;
    void applyLabelledInteger(Node* node, const Property& property, int value) override;
    void applyPoint(Node* node, const Property& property, Vec2 value) override;
    void applySize(Node* node, const Property& property, Size value) override;
    void applyScaledFloat(Node* node, const Property& property, float value) override;
    void applyText(Node* node, const Property& property, const std::string& value) override;
    void applyFont(Node* node, const Property& property, const std::string& value) override;

private:
    struct Effects {
        bool shadowEnabled = false;
        Color3B shadowColor = Color3B::black();
        uint8_t shadowOpacity = 255;
        Vec2 shadowOffset{2, -2};
        bool outlineEnabled = false;
        Color3B outlineColor = Color3B::black();
        uint8_t outlineOpacity = 255;
    };
    Effects& effectsOf(const Node* node);

    const Node* effectsNode_ = nullptr;
    Effects effects_;
};

// "Layout": backgroundColor (color; turns the solid background on),
// backgroundColorOpacity (byte).
class LayoutLoader : public WidgetLoader {
public:
    static LayoutLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyColor(Node* node, const Property& property, Color3B value) override;
    void applyByte(Node* node, const Property& property, uint8_t value) override;
};

// "ScrollView": direction (labelledInteger: 0 none, 1 vertical, 2
// horizontal, 3 both), bounceEnabled, scrollBarEnabled (check),
// innerContainerSize (size).
class ScrollViewLoader : public LayoutLoader {
public:
    static ScrollViewLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applyLabelledInteger(Node* node, const Property& property, int value) override;
    void applySize(Node* node, const Property& property, Size value) override;
};

// "Button": titleText (string), titleFontName (font), titleFontSize
// (scaledFloat), titleColor (color), titleAnchorPoint (point), zoomScale
// (float), pressedActionEnabled, scale9Enabled (check); normalSpriteFrame,
// pressedSpriteFrame, disabledSpriteFrame (spriteFrame): the picture of that
// state, a file without a sheet, a frame with one. normalSpriteFrameEnabled,
// pressedSpriteFrameEnabled and disabledSpriteFrameEnabled (check) turn the
// loading of the next pictures of the node off and on (on at first).
class ButtonLoader : public WidgetLoader {
public:
    static ButtonLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applyColor(Node* node, const Property& property, Color3B value) override;
    void applyPoint(Node* node, const Property& property, Vec2 value) override;
    void applyFloat(Node* node, const Property& property, float value) override;
    void applyScaledFloat(Node* node, const Property& property, float value) override;
    void applyString(Node* node, const Property& property, const std::string& value) override;
    void applyFont(Node* node, const Property& property, const std::string& value) override;
    void applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) override;
    // Remembers the picture's name and kind, which the button loads by.
    SpriteFrame* resolveSpriteFrame(Node* node, const Property& property,
                                    const SpriteFrameName& name) override;

private:
    struct Images {
        bool enabled = true;
        std::string name;
        ui::TextureKind kind = ui::TextureKind::LocalFile;
    };
    Images& imagesOf(const Node* node);

    const Node* imagesNode_ = nullptr;
    Images images_;
};

// "ControlButton": backgroundSpriteFrameNormal, ...Highlighted, ...Disabled,
// ...Selected (spriteFrame); titleNormal, titleHighlighted, ... (string);
// titleColorNormal, ... (color); titleFontName (font), titleFontSize
// (scaledFloat), preferredSize (size), zoomOnTouchDown, enabled, selected
// (check); block (controlBlock): a handler of the block's events.
class ControlButtonLoader : public NodeLoader {
public:
    static ControlButtonLoader* create();
    Node* createNode(Node* parent, Reader& reader) override;
    void applyCheck(Node* node, const Property& property, bool value) override;
    void applyColor(Node* node, const Property& property, Color3B value) override;
    void applySize(Node* node, const Property& property, Size value) override;
    void applyScaledFloat(Node* node, const Property& property, float value) override;
    void applyString(Node* node, const Property& property, const std::string& value) override;
    void applyFont(Node* node, const Property& property, const std::string& value) override;
    void applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) override;
    void applyControlBlock(Node* node, const Property& property,
                           const ControlBlockData* block) override;
};

// The class names of the default library, in the order above.
const std::vector<std::string>& defaultLoaderClassNames();
// A new loader of the default library for one of its class names; null for
// another name.
NodeLoader* createDefaultLoader(std::string_view className);

} // namespace stage::scenefile
