#pragma once

#include "engine/core/Types.hpp"

#include <array>
#include <memory>

namespace engine::core {

class ControllerProtocol;
class EventDispatcher;
class Scheduler;
namespace detail {
class CardPlayerProtocolBase;
}

// The process-wide hub of the game in progress: the active controller, the
// event dispatcher with its queue, the scheduler, and four seat slots. Main
// thread only.
class ControllerManager {
public:
    static ControllerManager& getInstance();

    ControllerManager(ControllerManager const&) = delete;
    ControllerManager& operator=(ControllerManager const&) = delete;

    std::unique_ptr<ControllerProtocol> const& getController() const { return controller_; }
    // The new controller becomes active first; then the one it replaces is destroyed.
    void setController(std::unique_ptr<ControllerProtocol> controller);
    void resetController();
    // Resets only while `expected` is still the active controller, and says
    // whether it did: a scene that leaves after a newer table was opened
    // leaves the newer table's controller (and its queue) alone.
    bool resetController(ControllerProtocol const* expected);

    std::unique_ptr<EventDispatcher> const& getEventDispatcher() const { return eventDispatcher_; }
    std::unique_ptr<Scheduler> const& getScheduler() const { return scheduler_; }

    // Seat slots hold players without owning them; each player clears its own.
    // A seat of 4 or more throws std::out_of_range.
    detail::CardPlayerProtocolBase* getPlayer(SizeType playerIndex) const;
    void setPlayer(SizeType playerIndex, detail::CardPlayerProtocolBase* player);
    void resetPlayer(SizeType playerIndex, detail::CardPlayerProtocolBase* player);

private:
    ControllerManager();
    ~ControllerManager();

    std::unique_ptr<ControllerProtocol> controller_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Scheduler> scheduler_;
    std::array<detail::CardPlayerProtocolBase*, 4> players_{};
};

} // namespace engine::core
