/*
 * Gives access to a search node's parent and gathers figures over the subtree below it. Both
 * figures come from one walk that keeps its own stack.
 */
#include "mcts/NodeBase.hpp"

#include "engine/utility/Assert.hpp"

#include <algorithm>
#include <vector>

namespace mcts::detail {

// The root has no parent, so callers must test isRoot() first.
NodeBase* NodeBase::getParent() {
    ENGINE_ASSERT(not isRoot());
    return parent_;
}

NodeBase const* NodeBase::getParent() const {
    ENGINE_ASSERT(not isRoot());
    return parent_;
}

namespace {

// Visits every node of the subtree without recursion: a tree can be as deep
// as a game is long.
template <class Visit>
void forEachNode(NodeBase const& root, Visit&& visit) {
    // The last child pushed is visited first; a count and a maximum don't depend on the order.
    std::vector<NodeBase const*> pending{&root};
    while (not pending.empty()) {
        NodeBase const* node = pending.back();
        pending.pop_back();
        visit(*node);
        for (unsigned index = 0; index < node->getChildrenCount(); ++index) {
            pending.push_back(node->getChild(index));
        }
    }
}

} // namespace

// The node itself is counted too, so a leaf gives 1.
unsigned NodeBase::getTotalChildrenCount() const {
    unsigned total = 0;
    forEachNode(*this, [&total](NodeBase const&) { ++total; });
    return total;
}

unsigned NodeBase::getMaxChildrenCount() const {
    unsigned most = 0;
    forEachNode(*this,
                [&most](NodeBase const& node) { most = std::max(most, node.getChildrenCount()); });
    return most;
}

} // namespace mcts::detail
