#pragma once

// A controller that plays no game, for suites that need one installed in the
// controller manager without a table: every operation does nothing, its
// state is a fresh Thirteen state, and it counts the commands and the
// thinking asked of it. Whether it reports itself paused and whether it
// accepts commands are the test's to choose.

#include "engine/thirteen/State.hpp"
#include "gui/core/ControllerProtocol.hpp"

namespace enginetest {

class StandInController : public engine::core::ControllerProtocol {
public:
    void newGame() override {}
    void demoGame(Hands const&) override {}
    void continueGame() override {}
    void loadGame(mcts::detail::StateProtocolBase const&) override {}
    void resume() override {}
    void pause() override {}
    bool isPaused() const override { return paused; }
    void undo() override {}
    void redo() override {}
    void step() override {}
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    bool canStep() const override { return false; }
    void refresh() override {}
    void assignCollections(Hands const&) override {}
    mcts::detail::StateProtocolBase const& getCurrentState() const override { return state_; }
    void processCommand(engine::core::detail::StateCommandProtocolBase const&) override {
        ++commands;
    }
    bool canProcessCommand(engine::core::detail::StateCommandProtocolBase const&) const override {
        return acceptsCommands;
    }
    void think(engine::SizeType, std::chrono::milliseconds, std::chrono::milliseconds) override {
        ++thoughts;
    }

    bool paused = false;
    bool acceptsCommands = false;
    int commands = 0;
    int thoughts = 0;

private:
    engine::thirteen::State state_;
};

} // namespace enginetest
