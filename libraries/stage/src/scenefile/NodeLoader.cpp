/*
 * Applies the properties that nodes of different classes have in common, and ends the chain for
 * loaders that derive from this one. Each apply method takes one value type, picks the setter by
 * the property's name, and logs a name it does not know instead of failing. Value types without a
 * common property go straight to that log line. Derived loaders try their own names first and pass
 * the rest on, so an unknown name is logged once, here.
 */
#include "stage/scenefile/NodeLoader.h"

#include "stage/render/SpriteFrame.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/Reader.h"

namespace stage::scenefile {

NodeLoader* NodeLoader::create() {
    return stage::create<NodeLoader>();
}

// The parent is not used, and the node is not attached to it here: the reader does that once the
// node's children are built.
Node* NodeLoader::createNode(Node* /*parent*/, Reader& /*reader*/) {
    return Node::create();
}

void NodeLoader::applyCheck(Node* node, const Property& property, bool value) {
    if (property.name == "visible") {
        node->setVisible(value);
    } else if (property.name == "cascadeOpacityEnabled") {
        node->setCascadeOpacityEnabled(value);
    } else if (property.name == "cascadeColorEnabled") {
        node->setCascadeColorEnabled(value);
    } else {
        reportUnknown(property, PropertyType::Check);
    }
}

void NodeLoader::applyColor(Node* node, const Property& property, Color3B value) {
    if (property.name == "color") {
        node->setColor(value);
    } else {
        reportUnknown(property, PropertyType::Color);
    }
}

void NodeLoader::applyByte(Node* node, const Property& property, uint8_t value) {
    if (property.name == "opacity") {
        node->setOpacity(value);
    } else {
        reportUnknown(property, PropertyType::Byte);
    }
}

void NodeLoader::applyInteger(Node* node, const Property& property, int value) {
    if (property.name == "tag") {
        node->setTag(value);
    } else if (property.name == "localZOrder") {
        node->setLocalZOrder(value);
    } else {
        reportUnknown(property, PropertyType::Integer);
    }
}

void NodeLoader::applyLabelledInteger(Node*, const Property& property, int) {
    reportUnknown(property, PropertyType::LabelledInteger);
}

void NodeLoader::applyPoint(Node* node, const Property& property, Vec2 value) {
    if (property.name == "anchorPoint") {
        node->setAnchorPoint(value);
    } else if (property.name == "scale") {
        // A scale arrives as a point, one factor per axis: (2, 0.5) doubles the width and halves
        // the height. The reader does not multiply points by its resolution scale.
        node->setScaleX(value.x);
        node->setScaleY(value.y);
    } else {
        reportUnknown(property, PropertyType::Point);
    }
}

void NodeLoader::applyPosition(Node* node, const Property& property, Vec2 value) {
    if (property.name == "position") {
        // The reader has already multiplied the value by its resolution scale; scaling here again
        // would apply it twice.
        node->setPosition(value);
    } else {
        reportUnknown(property, PropertyType::Position);
    }
}

void NodeLoader::applySize(Node* node, const Property& property, Size value) {
    if (property.name == "contentSize") {
        node->setContentSize(value);
    } else {
        reportUnknown(property, PropertyType::Size);
    }
}

void NodeLoader::applyFloat(Node* node, const Property& property, float value) {
    if (property.name == "rotation") {
        node->setRotation(value);
    } else if (property.name == "globalZOrder") {
        node->setGlobalZOrder(value);
    } else {
        reportUnknown(property, PropertyType::Float);
    }
}

void NodeLoader::applyScaledFloat(Node*, const Property& property, float) {
    reportUnknown(property, PropertyType::ScaledFloat);
}

void NodeLoader::applyText(Node*, const Property& property, const std::string&) {
    reportUnknown(property, PropertyType::Text);
}

void NodeLoader::applyString(Node*, const Property& property, const std::string&) {
    reportUnknown(property, PropertyType::String);
}

void NodeLoader::applyFont(Node*, const Property& property, const std::string&) {
    reportUnknown(property, PropertyType::Font);
}

void NodeLoader::applySpriteFrame(Node*, const Property& property, SpriteFrame*) {
    reportUnknown(property, PropertyType::SpriteFrame);
}

void NodeLoader::applyBlock(Node*, const Property& property, const BlockData*) {
    reportUnknown(property, PropertyType::Block);
}

void NodeLoader::applyControlBlock(Node*, const Property& property, const ControlBlockData*) {
    reportUnknown(property, PropertyType::ControlBlock);
}

// The reader calls this before applySpriteFrame. The frame given here is also recorded as the base
// value when the property is animated; null is passed on to applySpriteFrame but not recorded.
SpriteFrame* NodeLoader::resolveSpriteFrame(Node* /*node*/, const Property& property,
                                            const SpriteFrameName& name) {
    return property.reader.loadSpriteFrame(name);
}

void NodeLoader::reportUnknown(const Property& property, PropertyType type) {
    // The name is printed by its length, so it need not end in a zero byte; the precision argument
    // has to be an int.
    property.reader.report(LogLevel::Warning, "unknown %s property \"%.*s\"; skipped",
                           propertyTypeName(type), static_cast<int>(property.name.size()),
                           property.name.data());
}

} // namespace stage::scenefile
