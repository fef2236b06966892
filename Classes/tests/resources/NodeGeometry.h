#pragma once

// Where the scene graph puts what a player sees: a node's rectangle in the
// window's points, whether it is drawn at all, and what is drawn over it.

#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <vector>

namespace resourcetest {

// The world rectangle of a node's content box.
inline stage::Rect worldRect(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    const stage::Vec2 corners[] = {node->convertToWorldSpace({0, 0}),
                                   node->convertToWorldSpace({size.width, 0}),
                                   node->convertToWorldSpace({0, size.height}),
                                   node->convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const stage::Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Drawn: visible up to the root and not faded out.
inline bool isShown(const stage::Node* node) {
    if (!node || node->getDisplayedOpacity() == 0) {
        return false;
    }
    for (const stage::Node* each = node; each; each = each->getParent()) {
        if (!each->isVisible()) {
            return false;
        }
    }
    return true;
}

// More than a line: a closed menu or an empty text has no area.
inline bool hasArea(const stage::Rect& rect) {
    return rect.size.width > 0.5f && rect.size.height > 0.5f;
}

inline bool overlaps(const stage::Rect& a, const stage::Rect& b, float slack = 0.5f) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > slack && h > slack;
}

// Every shown node of the running scene that the renderer draws after the
// node and all it holds, and that covers part of it.
inline std::vector<stage::Node*> drawnOver(const stage::Node* node) {
    std::vector<stage::Node*> over;
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene || !node) {
        return over;
    }
    const stage::Rect area = worldRect(node);
    const auto inside = [node](const stage::Node* each) {
        for (; each; each = each->getParent()) {
            if (each == node) {
                return true;
            }
        }
        return false;
    };
    bool reached = false;
    bool passed = false;
    scene->walkInDrawOrder([&](stage::Node* each) {
        if (inside(each)) {
            reached = true;
            return;
        }
        passed = passed || reached;
        if (passed && isShown(each) && hasArea(worldRect(each)) &&
            overlaps(worldRect(each), area)) {
            over.push_back(each);
        }
    });
    return over;
}

} // namespace resourcetest
