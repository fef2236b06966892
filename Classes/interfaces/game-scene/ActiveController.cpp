/*
 * Looks the controller up anew on each call and returns a plain pointer that does not own it.
 */
#include "interfaces/game-scene/ActiveController.h"

#include "gui/core/ControllerManager.hpp"
#include "gui/thirteen/ThirteenController.hpp"

namespace kartoval {

engine::thirteen::ThirteenController* activeThirteenController() {
    return dynamic_cast<engine::thirteen::ThirteenController*>(
        engine::core::ControllerManager::getInstance().getController().get());
}

} // namespace kartoval
