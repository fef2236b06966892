#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace stage {
class Ref;
}

namespace stage::ui {

// What a control reports to its handlers. The values are bits, so one handler
// can listen to several events.
enum class ControlEvent : uint32_t {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 1,
    TouchUpOutside = 1u << 2,
    TouchCancel = 1u << 3,
    ValueChanged = 1u << 4,
};

using ControlEventMask = uint32_t;

constexpr ControlEventMask maskOf(ControlEvent event) {
    return static_cast<ControlEventMask>(event);
}

// The event named as scene files write it ("touchUpInside", ...); 0 when the
// name is unknown.
ControlEventMask controlEventNamed(std::string_view name);

// Called with the control and the event that happened.
using ControlHandler = std::function<void(Ref* sender, ControlEvent event)>;

} // namespace stage::ui
