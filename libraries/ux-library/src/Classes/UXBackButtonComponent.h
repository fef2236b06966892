#pragma once

// Turns the back key (key code 6, on release) into a call of a stored
// callback while the node that carries the component runs. The component
// listens at scene-graph priority on its node, so the topmost running
// listener answers first, and it stops the event: one handler per press.
// The table and home scenes attach one to themselves.

#include "stage/base/Ref.h"
#include "stage/scene/Component.h"

#include <functional>

namespace stage {
class Event;
class EventListenerKeyboard;
enum class KeyCode : int;
} // namespace stage

namespace ux {

class BackButtonComponent : public stage::Component {
public:
    using Callback = std::function<void()>;

    static BackButtonComponent* create(Callback callback);
    ~BackButtonComponent() override;

    void onAttach() override;
    void onDetach() override;
    bool initWithCallback(Callback callback);
    bool init(Callback callback) { return initWithCallback(std::move(callback)); }

    void onKeyReleased(stage::KeyCode code, stage::Event* event);

private:
    Callback callback_;
    stage::RefPtr<stage::EventListenerKeyboard> listener_;
};

} // namespace ux
