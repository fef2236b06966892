/*
 * Turns an event name such as "touchDown" into its event mask by searching a small fixed table;
 * the match is exact, including case.
 */
#include "stage/ui/ControlEvent.h"

#include <array>
#include <utility>

namespace stage::ui {

ControlEventMask controlEventNamed(std::string_view name) {
    static constexpr std::array<std::pair<const char*, ControlEvent>, 5> names{{
        {"touchDown", ControlEvent::TouchDown},
        {"touchUpInside", ControlEvent::TouchUpInside},
        {"touchUpOutside", ControlEvent::TouchUpOutside},
        {"touchCancel", ControlEvent::TouchCancel},
        {"valueChanged", ControlEvent::ValueChanged},
    }};
    for (const auto& [text, event] : names) {
        if (name == text) {
            return maskOf(event);
        }
    }
    // An unknown name gives an empty mask, which Control::addHandler() ignores.
    return 0;
}

} // namespace stage::ui
