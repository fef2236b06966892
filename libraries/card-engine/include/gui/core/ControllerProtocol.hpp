/*
 * Abstract interface through which the controller manager owns and drives a game without knowing
 * its rules. Positions and commands cross it as non-template bases, so no state type appears here.
 * The `can...` queries are const, so asking them needs no mutable controller.
 */
#pragma once

#include "engine/core/CardCollection.hpp"
#include "engine/core/StateCommandProtocol.hpp"
#include "engine/core/Types.hpp"
#include "mcts/StateProtocol.hpp"

#include <array>
#include <chrono>

namespace engine::core {

// The game controller that the controller manager holds.
class ControllerProtocol {
public:
    using Hands = std::array<CardCollection, 4>;

    // Virtual because the manager destroys controllers through a `unique_ptr` to this base.
    virtual ~ControllerProtocol() = default;

    virtual void newGame() = 0;
    virtual void demoGame(Hands const& hands) = 0;
    virtual void continueGame() = 0;
    virtual void loadGame(mcts::detail::StateProtocolBase const& state) = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual bool isPaused() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void step() = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual bool canStep() const = 0;
    virtual void refresh() = 0;
    virtual void assignCollections(Hands const& hands) = 0;
    virtual mcts::detail::StateProtocolBase const& getCurrentState() const = 0;
    virtual void processCommand(detail::StateCommandProtocolBase const& command) = 0;
    virtual bool canProcessCommand(detail::StateCommandProtocolBase const& command) const = 0;
    // The Thirteen controller searches off the main thread and applies the move later, unless the
    // position changes or another `think` cancels it first.
    virtual void think(SizeType playerIndex, std::chrono::milliseconds waiting,
                       std::chrono::milliseconds thinking) = 0;

    // The table's count of games started before this one; the controller only holds it.
    int gameCounter_ = 0;
};

} // namespace engine::core
