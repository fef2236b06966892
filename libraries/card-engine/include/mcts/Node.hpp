#pragma once

#include "engine/utility/Assert.hpp"
#include "engine/utility/FunctionRef.hpp"
#include "mcts/NodeBase.hpp"
#include "mcts/detail/Random.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace mcts {

// A search node: the move that led here, a full copy of the position after it,
// and the children, which it owns by value. Children keep a plain pointer to
// their parent, so a node may be moved only before it has children; room for
// every child is reserved at the first expansion, so children never move.
template <class State>
class Node : public detail::NodeBase {
public:
    using StateType = State;
    using ActionType = std::decay_t<decltype(std::declval<State const&>().getLastAction())>;
    using Evaluator = engine::FunctionRef<float(Node const&)>;

    static Node createRootNode(engine::SizeType playerIndex, ActionType const& action,
                               State const& state) {
        return Node(nullptr, playerIndex, action, state);
    }

    static Node createNode(Node* parent, engine::SizeType playerIndex, ActionType const& action,
                           State const& state) {
        return Node(parent, playerIndex, action, state);
    }

    Node(Node&& other) noexcept
        : NodeBase(std::move(other)), action_(std::move(other.action_)),
          state_(std::move(other.state_)), actions_(std::move(other.actions_)),
          children_(std::move(other.children_)) {
        ENGINE_ASSERT(children_.empty());
    }
    Node(Node const&) = delete;
    Node& operator=(Node const&) = delete;
    Node& operator=(Node&&) = delete;

    ActionType const& getAction() const { return action_; }
    State const& getState() const { return state_; }

    bool isTerminal() const override { return state_.isTerminal(); }

    bool isExpanded() const override {
        return not children_.empty() && children_.size() == actions_.size();
    }

    // Makes the child of the next untried move and returns it.
    Node* expand() {
        ENGINE_ASSERT(not isExpanded());
        if (actions_.empty()) {
            actions_ = state_.getActions();
            children_.reserve(actions_.size());
            std::shuffle(actions_.begin(), actions_.end(), detail::expansionEngine());
        }
        ENGINE_ASSERT(not actions_.empty());
        ActionType const& action = actions_[children_.size()];
        State next = state_;
        engine::SizeType const playerIndex = next.getNextPlayerIndex();
        next.applyAction(action);
        children_.push_back(createNode(this, playerIndex, action, next));
        return &children_.back();
    }

    unsigned getChildrenCount() const override { return static_cast<unsigned>(children_.size()); }
    Node* getChild(unsigned index) override { return &children_.at(index); }
    Node const* getChild(unsigned index) const override { return &children_.at(index); }

    virtual Node* selectBestChild(Evaluator const& evaluator) { return bestChildBy(evaluator); }
    virtual Node const* selectBestChild(Evaluator const& evaluator) const {
        return const_cast<Node*>(this)->bestChildBy(evaluator);
    }

    // The child of highest value, the earliest one on ties. The strategies
    // call it directly so that the value function inlines.
    template <class Value>
    Node* bestChildBy(Value&& value) {
        Node* bestChild = nullptr;
        float bestValue = std::numeric_limits<float>::lowest();
        for (Node& child : children_) {
            float const childValue = value(static_cast<Node const&>(child));
            if (childValue > bestValue) {
                bestValue = childValue;
                bestChild = &child;
            }
        }
        ENGINE_ASSERT(bestChild != nullptr);
        return bestChild;
    }

private:
    Node(Node* parent, engine::SizeType playerIndex, ActionType const& action, State const& state)
        : NodeBase(parent, playerIndex), action_(action), state_(state) {}

    ActionType action_;
    State state_;
    std::vector<ActionType> actions_; // the moves of `state_` in shuffled order
    std::vector<Node> children_;      // child k was made by move k
};

} // namespace mcts
