#pragma once

// Small helpers over the scene graph: walks over a subtree (children before
// their parent), pausing and resuming a whole subtree, the bounding
// rectangle of a node with its descendants, true visibility, and owning
// handles for listeners and engine objects. Main thread only.

#include "stage/base/Ref.h"
#include "stage/events/EventListener.h"
#include "stage/math/Geometry.h"
#include "stage/scene/Node.h"

#include <functional>
#include <memory>
#include <utility>

namespace ux {

// Calls `function` on every node of the subtree in post-order: each child's
// subtree in child-list order, then the node itself, which comes last.
void doRecursively(stage::Node* node, const std::function<void(stage::Node*)>& function);

// The same with a member function of the node and its arguments.
template <typename Result, typename... Parameters, typename... Arguments>
void doRecursively(stage::Node* node, Result (stage::Node::*member)(Parameters...),
                   Arguments&&... arguments) {
    doRecursively(node, [&](stage::Node* each) { (each->*member)(arguments...); });
}

// Pauses (resumes) every node of the subtree, children first.
void pauseAll(stage::Node* node);
void resumeAll(stage::Node* node);

// The node's content rectangle joined with those of its descendants down to
// `depth` levels, in the node's own space. Depth 0 is the node alone.
stage::Rect getCascadeContentSize(const stage::Node* node, unsigned depth);

// Running, and neither it nor any ancestor is hidden.
bool isActuallyVisible(const stage::Node* node);

// Removes an event listener from the director's dispatcher (which owns it).
struct ListenerRemover {
    void operator()(stage::EventListener* listener) const;
};

template <typename Listener>
using UniqueListener = std::unique_ptr<Listener, ListenerRemover>;

// Owns the registration of `listener`: it is removed when the handle goes.
template <typename Listener>
UniqueListener<Listener> make_unique_listener(Listener* listener) {
    return UniqueListener<Listener>(listener);
}

// Keeps `object` alive while the reference lives.
template <typename T>
stage::RefPtr<T> make_ref_guard(T* object) {
    return stage::RefPtr<T>(object);
}

} // namespace ux
