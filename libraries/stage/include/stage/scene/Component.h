#pragma once

#include "stage/base/Ref.h"

#include <string>

namespace stage {

class Node;

// A piece of behaviour attached to a node under a name. The node retains it;
// the attach hook runs when it is added, the detach hook when it is removed
// or when the node is destroyed.
class Component : public Ref {
public:
    static Component* create();
    virtual bool init() { return true; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The node it is attached to; null while detached.
    Node* getOwner() const { return owner_; }

    virtual void onAttach() {}
    virtual void onDetach() {}

private:
    friend class Node;
    std::string name_;
    Node* owner_ = nullptr;
};

} // namespace stage
