#pragma once

namespace engine::core {

class ControllerManager;

// The base of everything outside the card engine that listens to the controller.
class ControllerListenerProtocol {
public:
    ControllerManager& getControllerManager() const;
};

} // namespace engine::core
