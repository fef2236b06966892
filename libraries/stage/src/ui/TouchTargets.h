#pragma once

#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Director.h"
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

// A one-by-one touch listener on `target` (scene-graph priority) that calls
// its virtual touch handlers; the caller keeps it and removes it.
template <typename Target>
RefPtr<EventListenerTouchOneByOne> listenForTouches(Target* target, bool swallow) {
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    if (!listener) {
        return nullptr;
    }
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [target](Touch* touch, Event* event) {
        return target->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [target](Touch* touch, Event* event) {
        target->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [target](Touch* touch, Event* event) {
        target->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [target](Touch* touch, Event* event) {
        target->onTouchCancelled(touch, event);
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener.get(), target);
    return listener;
}

inline void stopListening(RefPtr<EventListenerTouchOneByOne>& listener) {
    if (listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener.get());
        listener = nullptr;
    }
}

} // namespace stage::ui
