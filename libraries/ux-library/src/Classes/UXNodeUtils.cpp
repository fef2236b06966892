/*
 * Walks the scene graph: down a subtree to call a function on its nodes or to measure it, and up
 * the parents to test visibility. Pausing and resuming share one walk, which reaches children
 * before their parent.
 */
#include "UXNodeUtils.h"

#include "stage/events/EventDispatcher.h"
#include "stage/scene/Director.h"

#include <vector>

namespace ux {

void doRecursively(stage::Node* node, const std::function<void(stage::Node*)>& function) {
    if (!node) {
        return;
    }
    // A copy, held: the function may add, remove or release children.
    const std::vector<stage::RefPtr<stage::Node>> children(node->getChildren().begin(),
                                                           node->getChildren().end());
    for (const stage::RefPtr<stage::Node>& child : children) {
        doRecursively(child.get(), function);
    }
    // The copy above holds the children but nothing here holds the root, so the caller must keep
    // it alive until this call.
    function(node);
}

void pauseAll(stage::Node* node) {
    doRecursively(node, &stage::Node::pause);
}

void resumeAll(stage::Node* node) {
    doRecursively(node, &stage::Node::resume);
}

stage::Rect getCascadeContentSize(const stage::Node* node, unsigned depth) {
    if (!node) {
        return {};
    }
    stage::Rect bounds({0, 0}, node->getContentSize());
    if (depth == 0) {
        return bounds;
    }
    // A depth of 1 adds the direct children only. Each box is brought into this node's coordinates
    // before the union, so a child left of the origin gives a negative x.
    for (const stage::Node* child : node->getChildren()) {
        const stage::Rect inChild = getCascadeContentSize(child, depth - 1);
        bounds = bounds.unionWithRect(child->getNodeToParentTransform().applyToRect(inChild));
    }
    return bounds;
}

bool isActuallyVisible(const stage::Node* node) {
    if (!node || !node->isRunning()) {
        return false;
    }
    for (const stage::Node* each = node; each; each = each->getParent()) {
        if (!each->isVisible()) {
            return false;
        }
    }
    return true;
}

void ListenerRemover::operator()(stage::EventListener* listener) const {
    if (listener) {
        stage::Director::getInstance().getEventDispatcher().removeEventListener(listener);
    }
}

} // namespace ux
