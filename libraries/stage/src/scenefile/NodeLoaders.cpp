/*
 * Loads sprites, scale-9 sprites, colour layers and labels, and holds the table of default
 * loaders. Each override checks the node's real type and the property's name, and hands whatever
 * does not fit to NodeLoader, which sets the common properties and logs the unknown ones. The
 * table serves both the list of default class names and the making of a loader by name, so a new
 * default class needs only one new row.
 */
#include "scenefile/LoaderHelpers.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/scenefile/DefaultLoaders.h"

#include <utility>
#include <vector>

namespace stage::scenefile {

// --- Sprite ---

SpriteLoader* SpriteLoader::create() {
    return stage::create<SpriteLoader>();
}

Node* SpriteLoader::createNode(Node*, Reader&) {
    return Sprite::create();
}

void SpriteLoader::applyCheck(Node* node, const Property& property, bool value) {
    // A node of another type gives null here; the call then falls through to NodeLoader, so common
    // properties such as "visible" still work on it.
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && property.name == "flippedX") {
        sprite->setFlippedX(value);
    } else if (sprite && property.name == "flippedY") {
        sprite->setFlippedY(value);
    } else {
        NodeLoader::applyCheck(node, property, value);
    }
}

void SpriteLoader::applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && property.name == "spriteFrame") {
        // Null means that the file names no frame or that it could not be loaded. The sprite then
        // keeps what it shows, and the call is not passed on, since NodeLoader would report a
        // known property as unknown.
        if (frame) {
            sprite->setSpriteFrame(frame);
        }
    } else {
        NodeLoader::applySpriteFrame(node, property, frame);
    }
}

// --- Scale9Sprite ---

Scale9SpriteLoader* Scale9SpriteLoader::create() {
    return stage::create<Scale9SpriteLoader>();
}

Node* Scale9SpriteLoader::createNode(Node*, Reader&) {
    return Scale9Sprite::create();
}

void Scale9SpriteLoader::applyLabelledInteger(Node* node, const Property& property, int value) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && property.name == "renderingType") {
        // Two labels, so 0 and 1 are accepted; 2 or -1 is logged and leaves the rendering type as
        // it was.
        if (const auto type = labelled<Scale9Sprite::RenderingType>(property, value, 2)) {
            sprite->setRenderingType(*type);
        }
    } else {
        NodeLoader::applyLabelledInteger(node, property, value);
    }
}

void Scale9SpriteLoader::applySpriteFrame(Node* node, const Property& property,
                                          SpriteFrame* frame) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && property.name == "spriteFrame") {
        if (frame) {
            // The size the file gave, if any, stays.
            const Size size = sprite->getContentSize();
            sprite->setSpriteFrame(frame);
            // Restored only when both sides are above zero: 120 by 40 comes back, while 0 by 40
            // leaves the size as it is after setSpriteFrame. A contentSize that follows the frame
            // in the file is applied afterwards anyway, so either order of the two works.
            if (size.width > 0 && size.height > 0) {
                sprite->setContentSize(size);
            }
        }
    } else {
        NodeLoader::applySpriteFrame(node, property, frame);
    }
}

// --- ColorLayer ---

ColorLayerLoader* ColorLayerLoader::create() {
    return stage::create<ColorLayerLoader>();
}

Node* ColorLayerLoader::createNode(Node*, Reader&) {
    return ColorLayer::create();
}

// --- Label ---

LabelLoader* LabelLoader::create() {
    return stage::create<LabelLoader>();
}

Node* LabelLoader::createNode(Node*, Reader&) {
    return Label::create();
}

void LabelLoader::applyColor(Node* node, const Property& property, Color3B value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "textColor") {
        // The file gives three channels, so the alpha is fixed at 255; "opacity" is a separate
        // property that reaches the node through applyByte.
        label->setTextColor(Color4B(value, 255));
    } else {
        NodeLoader::applyColor(node, property, value);
    }
}

void LabelLoader::applyLabelledInteger(Node* node, const Property& property, int value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "horizontalAlignment") {
        // The numbers 0 to 2 are cast straight to the enumerators, so reordering the enum would
        // change the meaning of existing files.
        if (const auto alignment = labelled<HorizontalAlignment>(property, value, 3)) {
            label->setHorizontalAlignment(*alignment);
        }
    } else if (label && property.name == "verticalAlignment") {
        if (const auto alignment = labelled<VerticalAlignment>(property, value, 3)) {
            label->setVerticalAlignment(*alignment);
        }
    } else {
        NodeLoader::applyLabelledInteger(node, property, value);
    }
}

void LabelLoader::applySize(Node* node, const Property& property, Size value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "dimensions") {
        // Separate from "contentSize", which falls through to NodeLoader. Both arrive already
        // scaled.
        label->setDimensions(value);
    } else {
        NodeLoader::applySize(node, property, value);
    }
}

void LabelLoader::applyScaledFloat(Node* node, const Property& property, float value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "fontSize") {
        // Already multiplied by the resolution scale: 20 in the file arrives as 40 at a scale of
        // 2.
        label->setFontSize(value);
    } else {
        NodeLoader::applyScaledFloat(node, property, value);
    }
}

void LabelLoader::applyText(Node* node, const Property& property, const std::string& value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "string") {
        label->setString(value);
    } else {
        NodeLoader::applyText(node, property, value);
    }
}

void LabelLoader::applyFont(Node* node, const Property& property, const std::string& value) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && property.name == "fontName") {
        label->setFontFile(value);
    } else {
        NodeLoader::applyFont(node, property, value);
    }
}

// --- the default library ---

namespace {

// Gives every factory the same signature: the create methods return different pointer types, which
// could not share one table of function pointers.
template <typename Loader>
NodeLoader* make() {
    return Loader::create();
}

using Factory = NodeLoader* (*)();

const std::vector<std::pair<std::string, Factory>>& defaultLoaders() {
    // Built on the first call, so it is ready even when another static initializer asks for it.
    // The names are those that scene files carry; renaming one leaves the nodes of existing files
    // without a loader.
    static const std::vector<std::pair<std::string, Factory>> loaders{
        {"Node", &make<NodeLoader>},
        {"Sprite", &make<SpriteLoader>},
        {"Scale9Sprite", &make<Scale9SpriteLoader>},
        {"ColorLayer", &make<ColorLayerLoader>},
        {"Label", &make<LabelLoader>},
        {"Widget", &make<WidgetLoader>},
        {"Button", &make<ButtonLoader>},
        {"Text", &make<TextLoader>},
        {"Layout", &make<LayoutLoader>},
        {"ScrollView", &make<ScrollViewLoader>},
        {"ControlButton", &make<ControlButtonLoader>},
    };
    return loaders;
}

} // namespace

const std::vector<std::string>& defaultLoaderClassNames() {
    // Derived from the table once and in its order; the returned reference stays valid until
    // static objects are destroyed.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const auto& [name, factory] : defaultLoaders()) {
            result.push_back(name);
        }
        return result;
    }();
    return names;
}

NodeLoader* createDefaultLoader(std::string_view className) {
    // Names are compared exactly, so "sprite" finds nothing and gives null. Each match runs the
    // factory again; no loader is kept here.
    for (const auto& [name, factory] : defaultLoaders()) {
        if (name == className) {
            return factory();
        }
    }
    return nullptr;
}

} // namespace stage::scenefile
