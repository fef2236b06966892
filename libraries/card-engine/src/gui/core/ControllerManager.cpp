/*
 * Holds the one shared manager that owns the current controller, the event dispatcher and the
 * scheduler, and keeps a table of players by seat. Players are stored as plain pointers that are
 * not owned here, so each must be taken out of its seat before it goes away.
 */
#include "gui/core/ControllerManager.hpp"

#include "engine/utility/Assert.hpp"
#include "gui/core/ControllerListenerProtocol.hpp"
#include "gui/core/ControllerProtocol.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"

#include <utility>

namespace engine::core {

ControllerManager& ControllerManager::getInstance() {
    static ControllerManager manager;
    return manager;
}

ControllerManager& ControllerListenerProtocol::getControllerManager() const {
    return ControllerManager::getInstance();
}

ControllerManager::ControllerManager()
    : eventDispatcher_(std::make_unique<EventDispatcher>()),
      scheduler_(std::make_unique<Scheduler>()) {}

// The controller goes first, so that its destructor still finds the
// dispatcher and the scheduler.
ControllerManager::~ControllerManager() {
    resetController();
    scheduler_.reset();
    eventDispatcher_.reset();
}

// The old controller ends up in the parameter and is destroyed on return, when controller_ already
// holds the new one.
void ControllerManager::setController(std::unique_ptr<ControllerProtocol> controller) {
    std::swap(controller_, controller);
}

void ControllerManager::resetController() { controller_.reset(); }

// Resets only if the expected controller is still the current one, so a late caller cannot remove
// its successor. With no controller set the answer is false, even for a null argument.
bool ControllerManager::resetController(ControllerProtocol const* expected) {
    if (controller_ == nullptr || controller_.get() != expected) {
        return false;
    }
    resetController();
    return true;
}

detail::CardPlayerProtocolBase* ControllerManager::getPlayer(SizeType playerIndex) const {
    ENGINE_ASSERT(players_.at(playerIndex) != nullptr);
    return players_.at(playerIndex);
}

// A seat must be emptied with resetPlayer() before it is filled again; at() throws for an index
// outside the table.
void ControllerManager::setPlayer(SizeType playerIndex, detail::CardPlayerProtocolBase* player) {
    ENGINE_ASSERT(players_.at(playerIndex) == nullptr);
    players_.at(playerIndex) = player;
}

void ControllerManager::resetPlayer(SizeType playerIndex, detail::CardPlayerProtocolBase* player) {
    ENGINE_ASSERT(players_.at(playerIndex) != nullptr);
    // Only the player that holds the seat may clear it.
    ENGINE_ASSERT(players_.at(playerIndex) == player);
    players_.at(playerIndex) = nullptr;
}

} // namespace engine::core
