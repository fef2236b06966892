#pragma once

#include <iosfwd>

namespace mcts {

// The tree search's abstract move.
class ActionProtocol {
public:
    virtual ~ActionProtocol() = default;

    // Writes a readable form of the move, without a line end.
    virtual void dump(std::ostream& stream) const = 0;

protected:
    ActionProtocol() = default;
    ActionProtocol(ActionProtocol const&) = default;
    ActionProtocol(ActionProtocol&&) = default;
    ActionProtocol& operator=(ActionProtocol const&) = default;
    ActionProtocol& operator=(ActionProtocol&&) = default;
};

} // namespace mcts
