#pragma once

// How the home side reaches the table. The table scene installs its opener
// (`setTableOpener`); until one is installed, opening a table is logged and
// does nothing. Every way in goes through `openTableAt` or
// `continueOrOpenTable`, which open a table only when the user's chips cover
// its stake, so no path starts a game the user cannot pay for.

#include "engine/thirteen/PointMode.hpp"

#include <functional>

namespace kartoval {
class Preferences;
}

namespace kartoval {

using TableOpener = std::function<void(bool newGame, engine::thirteen::PointMode mode)>;

void setTableOpener(TableOpener opener);
bool hasTableOpener();

// The stored table index (data id 18), clamped to the twelve stakes.
unsigned storedStakeIndex();
// The user's chips (data id 19, seat 0).
long long userBalance();
// The user's chips cover the stake of this table (false outside 0 to 11).
bool canAffordTable(unsigned index);

// A count-card game is held that the table can continue.
bool hasGameToContinue(const Preferences& store);

// Stores the index and opens a new count-card game there; false (logged),
// and nothing stored, when the index is out of range or unaffordable.
bool openTableAt(unsigned index);
// Continues the held count-card game, or opens a new one at the stored
// table when none is saved and the stake is covered. False when nothing
// opened.
bool continueOrOpenTable(const Preferences& store);
bool continueOrOpenTable();

} // namespace kartoval
