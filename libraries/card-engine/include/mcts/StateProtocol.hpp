#pragma once

// The tree search's view of a game position: who moved and who moves, the
// rewards at the end, and how to list and apply moves. A position is a plain
// value that each search copies as often as it needs.

#include <cstdint>
#include <vector>

namespace mcts {
namespace detail {

class StateProtocolBase {
public:
    virtual ~StateProtocolBase() = default;

    virtual bool isTerminal() const = 0;
    virtual std::uint32_t getLastPlayerIndex() const = 0;
    virtual std::uint32_t getNextPlayerIndex() const = 0;
    virtual std::uint32_t getPlayerCount() const = 0;
    virtual float getReward(std::uint32_t playerIndex) const = 0;
    // One step of a random play-out.
    virtual void applyRandomAction() = 0;

protected:
    StateProtocolBase() = default;
    StateProtocolBase(StateProtocolBase const&) = default;
    StateProtocolBase(StateProtocolBase&&) = default;
    StateProtocolBase& operator=(StateProtocolBase const&) = default;
    StateProtocolBase& operator=(StateProtocolBase&&) = default;
};

} // namespace detail

template <class ActionT>
class StateProtocol : public detail::StateProtocolBase {
public:
    virtual ActionT const& getLastAction() const = 0;
    virtual void applyAction(ActionT const& action) = 0;
    virtual std::vector<ActionT> getActions() const = 0;

protected:
    StateProtocol() = default;
    StateProtocol(StateProtocol const&) = default;
    StateProtocol(StateProtocol&&) = default;
    StateProtocol& operator=(StateProtocol const&) = default;
    StateProtocol& operator=(StateProtocol&&) = default;
};

} // namespace mcts
