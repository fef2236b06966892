#pragma once

// What a scene-file loader remembers between the properties of one node.
// A loader object serves every node of its class in a read; the state starts
// afresh with each node, so nothing one node set reaches the next.

namespace stage {
class Node;
}

namespace ux::detail {

template <typename State>
class PerNodeState {
public:
    // The state of `node`, fresh when the loader moved on to another node.
    State& of(const stage::Node* node) {
        if (node != node_) {
            node_ = node;
            state_ = State();
        }
        return state_;
    }

private:
    const stage::Node* node_ = nullptr;
    State state_;
};

} // namespace ux::detail
