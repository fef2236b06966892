#pragma once

// The history of one game for undo and redo. Each leaf owns only its most
// recent child, so the history is one line: running a command after an undo
// drops what could have been redone. The tree owns the root; parent links and
// the current-leaf link never own.

#include "engine/core/StateCommandProtocol.hpp"
#include "engine/utility/Assert.hpp"
#include "mcts/StateProtocol.hpp"

#include <memory>
#include <optional>

namespace engine::core {
namespace detail {

class StateLeafBase : public std::enable_shared_from_this<StateLeafBase> {
public:
    // Releases the line after this leaf one leaf at a time: a table's history
    // grows by one leaf per move, far deeper than the stack could recurse.
    virtual ~StateLeafBase();

    virtual bool hasState() const = 0;
    virtual mcts::detail::StateProtocolBase const* getState() const = 0;

    bool canUndo() const noexcept { return not parent_.expired(); }
    bool canRedo() const noexcept { return child_ != nullptr; }
    std::weak_ptr<StateLeafBase> undo() const noexcept { return parent_; }
    std::weak_ptr<StateLeafBase> redo() const noexcept { return child_; }

protected:
    StateLeafBase() = default;
    StateLeafBase(StateLeafBase const&) = delete;
    StateLeafBase& operator=(StateLeafBase const&) = delete;

    // Makes `child` the one continuation of this leaf; an earlier child and
    // everything after it are freed.
    void adopt(std::shared_ptr<StateLeafBase> child);

private:
    std::weak_ptr<StateLeafBase> parent_;
    std::shared_ptr<StateLeafBase> child_;
};

class StateTreeBase {
public:
    virtual ~StateTreeBase() = default;

    virtual StateLeafBase& getCurrentLeaf();
    virtual StateLeafBase const& getCurrentLeaf() const;

    bool canUndo() const;
    bool canRedo() const;
    // Both answer false and change nothing when there is nowhere to go.
    bool undo();
    bool redo();
    bool hasState() const;

protected:
    StateTreeBase() = default;
    StateTreeBase(StateTreeBase const&) = delete;
    StateTreeBase& operator=(StateTreeBase const&) = delete;

    std::shared_ptr<StateLeafBase> root_;
    std::weak_ptr<StateLeafBase> currentLeaf_;
};

} // namespace detail

template <class StateT>
class StateLeaf : public detail::StateLeafBase {
public:
    // The root, which holds no state.
    static std::shared_ptr<StateLeaf> create() { return std::make_shared<Constructible>(); }
    static std::shared_ptr<StateLeaf> create(StateT const& state) {
        return std::make_shared<Constructible>(state);
    }

    bool hasState() const override { return state_.has_value(); }
    StateT const* getState() const override { return state_ ? &*state_ : nullptr; }

    bool canProcessCommand(StateCommandProtocol<StateT> const& command) const {
        return command.canProcess(getState());
    }

    // The command asserts its own precondition, so none is checked here.
    std::shared_ptr<StateLeaf> processCommand(StateCommandProtocol<StateT> const& command,
                                              StateEventList& events) {
        auto leaf = create(command.process(getState(), events));
        adopt(leaf);
        return leaf;
    }

protected:
    StateLeaf() = default;
    explicit StateLeaf(StateT const& state) : state_(state) {}

private:
    struct Constructible;

    std::optional<StateT> state_;
};

template <class StateT>
struct StateLeaf<StateT>::Constructible : StateLeaf<StateT> {
    Constructible() = default;
    explicit Constructible(StateT const& state) : StateLeaf<StateT>(state) {}
};

template <class StateT>
class StateTree : public detail::StateTreeBase {
public:
    static std::unique_ptr<StateTree> create() {
        std::unique_ptr<StateTree> tree(new StateTree());
        tree->root_ = StateLeaf<StateT>::create();
        tree->currentLeaf_ = tree->root_;
        return tree;
    }

    StateLeaf<StateT>& getCurrentLeaf() override {
        return static_cast<StateLeaf<StateT>&>(detail::StateTreeBase::getCurrentLeaf());
    }
    StateLeaf<StateT> const& getCurrentLeaf() const override {
        return static_cast<StateLeaf<StateT> const&>(detail::StateTreeBase::getCurrentLeaf());
    }

    StateEventList processCommand(StateCommandProtocol<StateT> const& command) {
        StateEventList events;
        currentLeaf_ = getCurrentLeaf().processCommand(command, events);
        return events;
    }
    bool canProcessCommand(StateCommandProtocol<StateT> const& command) const {
        return getCurrentLeaf().canProcessCommand(command);
    }
    // Null while the current leaf is the root.
    StateT const* getCurrentState() const { return getCurrentLeaf().getState(); }

private:
    StateTree() = default;
};

} // namespace engine::core
