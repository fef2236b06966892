#pragma once

#include "gui/core/ControllerListenerProtocol.hpp"
#include "gui/core/StateListenerList.hpp"

#include <memory>

namespace engine::thirteen {

// A Thirteen controller listener: the derived class adds its listeners to
// `listenerList_` in `registerEvents` and clears the list in
// `unregisterEvents`. Destroying it unregisters whatever is still listed.
class ControllerListener : public core::ControllerListenerProtocol {
public:
    ControllerListener() : listenerList_(std::make_unique<core::StateListenerList>()) {}
    virtual ~ControllerListener() = default;

    virtual void registerEvents() = 0;
    virtual bool isRegistered() = 0;
    virtual void unregisterEvents() = 0;

protected:
    std::unique_ptr<core::StateListenerList> listenerList_;
};

} // namespace engine::thirteen
