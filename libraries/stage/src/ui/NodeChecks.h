#pragma once

#include "stage/scene/Node.h"

namespace stage::ui {

// Whether a world point lies on the node's content rectangle, edges included.
inline bool contentContains(const Node& node, Vec2 worldPoint) {
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    const Size size = node.getContentSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

// Whether the node and all its ancestors are visible.
inline bool isVisibleInTree(const Node& node) {
    for (const Node* current = &node; current; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace stage::ui
