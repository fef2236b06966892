#include "engine/core/StateTree.hpp"

#include <utility>

namespace engine::core::detail {

StateLeafBase::~StateLeafBase() {
    auto next = std::move(child_);
    // A leaf that somebody else still holds keeps the rest of the line alive.
    while (next && next.use_count() == 1) {
        auto after = std::move(next->child_);
        next.reset();
        next = std::move(after);
    }
}

void StateLeafBase::adopt(std::shared_ptr<StateLeafBase> child) {
    child->parent_ = weak_from_this();
    // The old continuation is released through its own iterative destructor.
    child_ = std::move(child);
}

StateLeafBase& StateTreeBase::getCurrentLeaf() {
    return const_cast<StateLeafBase&>(std::as_const(*this).getCurrentLeaf());
}

StateLeafBase const& StateTreeBase::getCurrentLeaf() const {
    ENGINE_ASSERT(not currentLeaf_.expired());
    return *currentLeaf_.lock();
}

bool StateTreeBase::canUndo() const {
    return getCurrentLeaf().canUndo();
}

bool StateTreeBase::canRedo() const {
    return getCurrentLeaf().canRedo();
}

bool StateTreeBase::undo() {
    if (not canUndo()) {
        return false;
    }
    currentLeaf_ = getCurrentLeaf().undo();
    return true;
}

bool StateTreeBase::redo() {
    if (not canRedo()) {
        return false;
    }
    currentLeaf_ = getCurrentLeaf().redo();
    return true;
}

bool StateTreeBase::hasState() const {
    return getCurrentLeaf().hasState();
}

} // namespace engine::core::detail
