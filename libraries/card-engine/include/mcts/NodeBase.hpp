#pragma once

#include "engine/core/Types.hpp"

namespace mcts::detail {

// The part of a search node that does not depend on the game.
class NodeBase {
public:
    virtual ~NodeBase() = default;

    virtual NodeBase* getParent();
    virtual NodeBase const* getParent() const;

    virtual bool isExpanded() const = 0;
    // Whether the node's position is over.
    virtual bool isTerminal() const = 0;
    virtual unsigned getChildrenCount() const = 0;
    virtual NodeBase* getChild(unsigned index) = 0;
    virtual NodeBase const* getChild(unsigned index) const = 0;

    bool isRoot() const noexcept { return parent_ == nullptr; }
    engine::SizeType getPlayerIndex() const noexcept { return playerIndex_; }
    float getReward() const noexcept { return reward_; }
    unsigned getVisitCount() const noexcept { return visitCount_; }

    void addReward(float reward) noexcept { reward_ += reward; }
    void increaseVisitCount() noexcept { ++visitCount_; }

    // 0 until the node has been visited.
    float getWinRate() const noexcept {
        return visitCount_ == 0 ? 0.0f : reward_ / static_cast<float>(visitCount_);
    }

    // Diagnostics over the subtree, this node included; the search never calls them.
    unsigned getTotalChildrenCount() const;
    unsigned getMaxChildrenCount() const;

protected:
    NodeBase(NodeBase* parent, engine::SizeType playerIndex) noexcept
        : parent_(parent), playerIndex_(playerIndex) {}
    NodeBase(NodeBase&&) noexcept = default;
    NodeBase& operator=(NodeBase&&) noexcept = default;

private:
    NodeBase* parent_;
    engine::SizeType playerIndex_; // the seat whose move led here
    unsigned visitCount_ = 0;
    float reward_ = 0.0f; // sum of the values added for `playerIndex_`
};

} // namespace mcts::detail
