#pragma once

// The commands of a game of Thirteen. Each reads the current state (none at
// the root of the history), returns a new one and appends the events of the
// change; none announces the next turn, which the controller does.

#include "engine/core/CardCollection.hpp"
#include "engine/core/StateCommandProtocol.hpp"
#include "engine/thirteen/Seats.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateBuilder.hpp"

#include <optional>

namespace engine::thirteen::command {

using StateCommand = core::StateCommandProtocol<State>;

// A new deal; only at the root.
class NewGame : public StateCommand {
public:
    explicit NewGame(StateBuilder const& builder) : builder_(builder) {}

    State process(State const* state_, core::StateEventList& events) const override;
    bool canProcess(State const* state) const override { return state == nullptr; }

private:
    StateBuilder builder_;
};

// The next deal after a finished game, which names the seat that leads.
class ContinueGame : public StateCommand {
public:
    explicit ContinueGame(State const& state) : state_(state) {}
    // Deals these hands instead of a shuffled deck, under the same rules.
    ContinueGame& setCardCollections(Array<core::CardCollection> const& hands) {
        hands_ = hands;
        return *this;
    }

    State process(State const* state, core::StateEventList& events) const override;
    // Only a finished game can be continued.
    bool canProcess(State const* state) const override {
        return state != nullptr && state->isOver();
    }

private:
    State state_;
    std::optional<Array<core::CardCollection>> hands_;
};

// Installs a stored state; only at the root.
class LoadGame : public StateCommand {
public:
    explicit LoadGame(State const& state) : state_(state) {}

    State process(State const* state, core::StateEventList& events) const override;
    bool canProcess(State const* state) const override { return state == nullptr; }

private:
    State state_;
};

class Play : public StateCommand {
public:
    explicit Play(core::CardCollection collection) noexcept : collection_(collection) {}

    State process(State const* state_, core::StateEventList& events) const override;
    bool canProcess(State const* state) const override { return state != nullptr; }

private:
    core::CardCollection collection_;
};

class Pass : public StateCommand {
public:
    State process(State const* state_, core::StateEventList& events) const override;
    bool canProcess(State const* state) const override { return state != nullptr; }
};

// Replaces the hands of some seats, then looks for instant wins in them.
class AssignCollection : public StateCommand {
public:
    AssignCollection& setCollection(SizeType playerIndex, core::CardCollection const& collection);
    AssignCollection& setFirstMatch(bool firstMatch) noexcept;
    AssignCollection& setFirstPlayerIndex(SizeType playerIndex) noexcept;

    State process(State const* state, core::StateEventList& events) const override;
    // Only in a game that is not over, and only when the new hands are
    // disjoint, hold exactly the cards the seats held and leave every seat
    // between one and thirteen cards.
    bool canProcess(State const* state) const override;

private:
    Array<core::CardCollection> handsAfter(State const& state) const;

    bool firstMatch_ = false;
    SizeType firstPlayerIndex_ = 0;
    Array<std::optional<core::CardCollection>> collections_{};
};

} // namespace engine::thirteen::command
