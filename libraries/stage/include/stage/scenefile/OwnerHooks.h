#pragma once

// What the objects that a read builds, or the owner handed to the read, may
// implement to take part in it. The reader finds them with dynamic_cast.

#include "stage/scenefile/PropertyTypes.h"
#include "stage/ui/ControlEvent.h"

#include <string_view>

namespace stage {
class Node;
class Ref;
class Value;
} // namespace stage

namespace stage::scenefile {

class NodeLoader;

// Binds named nodes of a file to members of the target.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;

    // A node whose entry has "member": name. `target` is the object asked
    // (this one). True when it took the node.
    virtual bool assignMember(Ref* target, std::string_view name, Node* node) = 0;
    // A custom property of a node: asked first of the node itself (`target`
    // is the node), then of the read's owner. True when it was used.
    virtual bool assignCustomProperty(Ref* /*target*/, std::string_view /*name*/,
                                      const Value& /*value*/) {
        return false;
    }
};

// Turns selector names of "block" and "controlBlock" properties into handlers.
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;

    // An empty handler when this object has no handler of that name.
    virtual ClickHandler resolveClickSelector(Ref* target, std::string_view selector) = 0;
    virtual ui::ControlHandler resolveControlSelector(Ref* /*target*/,
                                                      std::string_view /*selector*/) {
        return {};
    }
};

// Told when a node and everything below it has been read (children before
// their parents), after its member binding.
class NodeLoadedListener {
public:
    virtual ~NodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

// Whether a member of that name is what a file calls `fileName`: members are
// named with leading and trailing underscores ("passButton_") that files
// leave out ("passButton").
bool isMemberNamed(std::string_view memberName, std::string_view fileName);

} // namespace stage::scenefile
