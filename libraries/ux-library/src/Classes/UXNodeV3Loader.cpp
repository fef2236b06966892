/*
 * Applies node properties read from a scene file, picking the setter by the property's exact name
 * and passing other names to the base loader. The only state kept between calls is the z-order
 * flag, which applyCheck writes and applyInteger reads, so the check has to arrive before the
 * integer.
 */
#include "UXNodeV3Loader.h"

#include "stage/scene/Node.h"

namespace ux {

void NodeV3Loader::applyCheck(stage::Node* node, const Property& property, bool value) {
    if (property.name == "localZOrderOverridden") {
        zOrderOverridden_.of(node) = value;
    } else if (property.name == "cascadeColorEnabled") {
        node->setCascadeColorEnabled(value);
    } else if (property.name == "cascadeOpacityEnabled") {
        node->setCascadeOpacityEnabled(value);
    } else {
        NodeLoader::applyCheck(node, property, value);
    }
}

void NodeV3Loader::applyColor(stage::Node* node, const Property& property, stage::Color3B value) {
    if (property.name == "color") {
        node->setColor(value);
    } else {
        NodeLoader::applyColor(node, property, value);
    }
}

void NodeV3Loader::applyByte(stage::Node* node, const Property& property, uint8_t value) {
    if (property.name == "opacity") {
        node->setOpacity(value);
    } else {
        NodeLoader::applyByte(node, property, value);
    }
}

void NodeV3Loader::applyInteger(stage::Node* node, const Property& property, int value) {
    if (property.name == "localZOrder") {
        // The flag is false for a fresh node, so without an earlier true check the value is
        // dropped here and not passed to the base loader.
        if (zOrderOverridden_.of(node)) {
            node->setLocalZOrder(value);
        }
    } else {
        NodeLoader::applyInteger(node, property, value);
    }
}

} // namespace ux
