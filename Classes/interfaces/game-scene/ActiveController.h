#pragma once

// The table's view of the controller manager: the active controller as a
// Thirteen controller, or null when none is installed or it is of another
// game. Views that only read (totals, the current state) go through it.

namespace engine::thirteen {
class ThirteenController;
}

namespace kartoval {

engine::thirteen::ThirteenController* activeThirteenController();

} // namespace kartoval
