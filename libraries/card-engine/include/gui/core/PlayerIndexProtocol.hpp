#pragma once

#include "engine/core/Types.hpp"

namespace engine::core {

// Holds a seat index; `NullPlayerIndex` until a seat is assigned.
class PlayerIndexProtocol {
public:
    virtual ~PlayerIndexProtocol() = default;

    // Virtual so that a seat can react to its assignment and to its reset.
    virtual void setPlayerIndex(SizeType playerIndex) { playerIndex_ = playerIndex; }
    virtual void resetPlayerIndex() { setPlayerIndex(NullPlayerIndex); }

    SizeType getPlayerIndex() const noexcept { return playerIndex_; }

private:
    SizeType playerIndex_ = NullPlayerIndex;
};

} // namespace engine::core
