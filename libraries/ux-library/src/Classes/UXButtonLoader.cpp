/*
 * Makes extended buttons for scene files and routes one float property to the pressed picture; any
 * other float, or a node of another type, goes to the base loader.
 */
#include "UXButtonLoader.h"

#include "UXButton.h"

namespace ux {

stage::Node* ButtonLoader::createNode(stage::Node*, stage::scenefile::Reader&) {
    return detail::ButtonEx::create();
}

void ButtonLoader::applyFloat(stage::Node* node, const Property& property, float value) {
    auto* button = dynamic_cast<detail::ButtonEx*>(node);
    if (button && property.name == "pressedSpriteFrameBrightness") {
        button->pressedStateBrightness(value);
    } else {
        UiButtonLoader::applyFloat(node, property, value);
    }
}

} // namespace ux
