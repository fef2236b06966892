/*
 * Decides whether a table may open and hands the work to one installed function. A new game passes
 * the chip check in `canAffordTable` first, then goes through the local `open`, which calls the
 * opener in count-card mode. The chosen index reaches the table by way of the stored data, since
 * the opener receives only a flag and a mode.
 */
#include "interfaces/home-scene/TableEntry.h"

#include "UXData.h"
#include "common/Money.h"
#include "components/DataIds.h"
#include "components/Preferences.h"
#include "stage/base/Log.h"

#include <algorithm>

namespace kartoval {

namespace {

// Built on the first call, so an opener can be installed at any point of start-up, even from
// another file's static initialiser.
TableOpener& opener() {
    static TableOpener installed;
    return installed;
}

bool open(bool newGame) {
    if (!opener()) {
        stage::logAt(stage::LogLevel::Warning, "Table: no table scene is installed");
        return false;
    }
    opener()(newGame, engine::thirteen::PointMode::CountCard);
    return true;
}

} // namespace

void setTableOpener(TableOpener installed) {
    opener() = std::move(installed);
}

bool hasTableOpener() {
    return static_cast<bool>(opener());
}

unsigned storedStakeIndex() {
    const unsigned stored = ux::get<data::ChosenTableInfo>();
    // An index past the end becomes the last table, not the first: with twelve stakes, a stored 12
    // or 40 gives 11.
    if (stored >= static_cast<unsigned>(StakeCount)) {
        stage::logAt(stage::LogLevel::Warning, "Table: stored table index %u is out of range",
                     stored);
        return StakeCount - 1;
    }
    return stored;
}

long long userBalance() {
    return ux::get<data::MoneyInfo>(0u);
}

bool canAffordTable(unsigned index) {
    // The range test must stay first, because it guards the array access on its right.
    return index < static_cast<unsigned>(StakeCount) &&
           userBalance() >= getBettingMoneys()[index];
}

bool openTableAt(unsigned index) {
    if (!canAffordTable(index)) {
        stage::logAt(stage::LogLevel::Warning, "Table: table %u is out of reach; not opened",
                     index);
        return false;
    }
    ux::set<data::ChosenTableInfo>(index);
    return open(true);
}

bool continueOrOpenTable() {
    return continueOrOpenTable(Preferences::getInstance());
}

bool hasGameToContinue(const Preferences& store) {
    return store.hasSavedGame(engine::thirteen::PointMode::CountCard);
}

bool continueOrOpenTable(const Preferences& store) {
    // A held game goes on without a look at the chips; only a new one is checked against the
    // stored stake.
    if (hasGameToContinue(store)) {
        return open(false);
    }
    if (!canAffordTable(storedStakeIndex())) {
        stage::logAt(stage::LogLevel::Warning,
                     "Table: no saved game and the stored stake is out of reach; not opened");
        return false;
    }
    return open(true);
}

} // namespace kartoval
