// The history of a game: undo, redo, commands after an undo, and releasing
// a long history.

#include "engine/core/StateTree.hpp"

#include "StateTestSupport.hpp"
#include "engine/thirteen/StateCommands.hpp"

#include <gtest/gtest.h>

namespace {

using namespace test;
using Tree = engine::core::StateTree<State>;
namespace command = engine::thirteen::command;

// Appends one event and returns a copy of the state, or a fresh state at the root.
class Step : public engine::core::StateCommandProtocol<State> {
public:
    explicit Step(SizeType seat) : seat_(seat) {}

    // The state is null at the root, where a fresh one is used instead. The given state is copied,
    // not changed, so the leaves before this one keep theirs.
    State process(State const* state, StateEventList& events) const override {
        events.push_back(engine::core::make_state_event<engine::thirteen::GameOverEvent>());
        auto next = state != nullptr ? *state : State();
        // The number serves as both seat and card: Step(1) gives Card(1) to seat 1. The hands
        // therefore show which steps led to a state.
        next.setCollection(seat_, next.getCollection(seat_).combine(engine::core::Card(seat_)));
        return next;
    }
    // Accepting a null state is what lets a Step run at the root.
    bool canProcess(State const*) const override { return true; }

private:
    SizeType seat_;
};

class StateTree : public testing::Test {
protected:
    std::unique_ptr<Tree> tree_ = Tree::create();
};

TEST_F(StateTree, ANewTreeHoldsOnlyTheRoot) {
    EXPECT_FALSE(tree_->canUndo());
    EXPECT_FALSE(tree_->canRedo());
    EXPECT_FALSE(tree_->hasState());
    EXPECT_EQ(tree_->getCurrentState(), nullptr);
    EXPECT_FALSE(tree_->undo());
    EXPECT_FALSE(tree_->redo());
}

TEST_F(StateTree, OnlyCommandsWithoutAStateRunAtTheRoot) {
    auto const state = position(PointMode::CountCard, {"3s", "4c", "5c", "6c"});
    EXPECT_TRUE(tree_->canProcessCommand(command::LoadGame(state)));
    // Passing needs a state to act on, and the root has none.
    EXPECT_FALSE(tree_->canProcessCommand(command::Pass()));
    auto const events = tree_->processCommand(command::LoadGame(state));
    EXPECT_EQ(ids(events), "8");
    EXPECT_TRUE(tree_->canProcessCommand(command::Play(cards("3s"))));
    // With a state in place the same command is refused, so a game can be loaded only at the root.
    EXPECT_FALSE(tree_->canProcessCommand(command::LoadGame(state)));
}

TEST_F(StateTree, UndoReachesTheRootAndRedoReturnsTheVeryLeaf) {
    tree_->processCommand(Step(0));
    // The address is kept, not the value: redo has to return the same stored state, not an equal
    // one computed again.
    auto const* first = tree_->getCurrentState();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(tree_->canUndo());
    EXPECT_TRUE(tree_->undo());
    EXPECT_FALSE(tree_->hasState());
    EXPECT_TRUE(tree_->canRedo());
    EXPECT_TRUE(tree_->redo());
    EXPECT_EQ(tree_->getCurrentState(), first);
}

TEST_F(StateTree, RedoWalksForwardToTheNewestLeafAndNoFurther) {
    for (SizeType seat = 0; seat < 3; ++seat) {
        tree_->processCommand(Step(seat));
    }
    auto const* third = tree_->getCurrentState();
    EXPECT_TRUE(tree_->undo());
    EXPECT_TRUE(tree_->undo());
    // Two undos after three steps leave the state of Step(0), in which seat 1 has no card yet.
    EXPECT_EQ(tree_->getCurrentState()->getCollection(1), CardCollection());
    EXPECT_TRUE(tree_->redo());
    EXPECT_TRUE(tree_->redo());
    EXPECT_EQ(tree_->getCurrentState(), third);
    EXPECT_FALSE(tree_->redo());
}

TEST_F(StateTree, ACommandAfterAnUndoDropsWhatCouldHaveBeenRedone) {
    for (SizeType seat = 0; seat < 3; ++seat) {
        tree_->processCommand(Step(seat));
    }
    tree_->undo();
    tree_->undo();
    // A weak pointer does not keep the leaf of Step(1) alive, so it expires once the tree lets go
    // of it.
    std::weak_ptr<engine::core::detail::StateLeafBase> const dropped =
        tree_->getCurrentLeaf().redo();
    tree_->processCommand(Step(3));
    EXPECT_FALSE(tree_->canRedo());
    EXPECT_TRUE(dropped.expired());
    // Seat 3 has its card and seat 1 has none, so the new state grew from Step(0) and not from the
    // dropped leaves.
    EXPECT_EQ(tree_->getCurrentState()->getCollection(3), CardCollection(engine::core::Card(3)));
    EXPECT_TRUE(tree_->getCurrentState()->getCollection(1).isEmpty());
}

TEST_F(StateTree, ProcessCommandReturnsExactlyTheCommandsEvents) {
    auto const state = position(PointMode::CountCard, {"3s 4s", "4c", "5c", "6c"});
    tree_->processCommand(command::LoadGame(state));
    // Seat 0 keeps the Four of Spades, so nobody finishes and the play is the only event. The
    // earlier event of the load must not appear again.
    EXPECT_EQ(ids(tree_->processCommand(command::Play(cards("3s")))), "3");
    command::AssignCollection nothing;
    EXPECT_TRUE(tree_->processCommand(nothing).empty());
}

// Every move of a table adds a leaf; releasing the history must not recurse
// once per leaf.
TEST_F(StateTree, ALongHistoryIsReleasedWithoutDeepRecursion) {
    auto const state = position(PointMode::CountCard, {"3s", "4c", "5c", "6c"});
    tree_->processCommand(command::LoadGame(state));
    // Assigns nothing and yields no events, which makes it a cheap way to add leaves.
    command::AssignCollection same;
    for (int leaf = 0; leaf < 100000; ++leaf) {
        tree_->processCommand(same);
    }
    // Of 100,001 leaves, counting the load, 50,001 stay behind the current position and 50,000 lie
    // ahead of it.
    for (int step = 0; step < 50000; ++step) {
        tree_->undo();
    }
    // Dropping the redo half releases 50,000 leaves at once, then the tree the rest.
    tree_->processCommand(same);
    EXPECT_FALSE(tree_->canRedo());
    // Releases the other 50,002 leaves inside the test body. One nested destructor call per leaf
    // could exhaust the stack here.
    tree_.reset();
}

} // namespace
