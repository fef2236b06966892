#pragma once

// What the control panel knows of the score-mode ranking board and of its
// rows: the board hands out its four rows and orders them by total; a row is
// a seat's line of points, a listener of the controller's events that the
// panel registers, numbers and names.

#include "adapter/PlayerProtocol.h"
#include "gui/core/PlayerIndexProtocol.hpp"
#include "gui/thirteen/ControllerListener.hpp"

#include <array>

namespace kartoval {

class RankingRowProtocol : public engine::thirteen::ControllerListener,
                           public PlayerProtocol,
                           public engine::core::PlayerIndexProtocol {
public:
    ~RankingRowProtocol() override = default;
    // Shows 0 points in total and for this game.
    virtual void resetPoints() = 0;
    // Shows this game's points as "±0".
    virtual void flushPoints() = 0;
};

class RankingBoardProtocol {
public:
    static constexpr unsigned RowCount = 4;

    virtual ~RankingBoardProtocol() = default;
    // Throws std::out_of_range past the last row.
    virtual RankingRowProtocol* getRow(unsigned index) const = 0;
    // Orders the rows by the running totals plus this game's points.
    virtual void updatePoints(const std::array<float, 4>& totals,
                              const std::array<float, 4>& current) = 0;
};

} // namespace kartoval
