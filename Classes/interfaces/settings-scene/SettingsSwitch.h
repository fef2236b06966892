#pragma once

// The on/off switch of the settings: the engine's switch over the pictures
// "switch-mask.png", "switch-on.png", "switch-off.png" and "switch-button.png"
// (files, not sheet frames), without labels. Its toggle callback hears the
// user's toggles only: the dialog sets the switch from a stored value with
// `setOn` before and after the callback is bound, and that must never click
// or switch a service.

#include "stage/ui/ControlSwitch.h"

#include <functional>

namespace kartoval {

class SettingsSwitch : public stage::ui::ControlSwitch {
public:
    using ToggleCallback = std::function<void(SettingsSwitch*)>;

    // Null (logged by the engine) when a picture is missing.
    static SettingsSwitch* create();
    bool init(stage::Sprite* mask, stage::Sprite* on, stage::Sprite* off, stage::Sprite* thumb);

    void setToggleCallback(ToggleCallback callback) { toggled_ = std::move(callback); }
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;

private:
    ToggleCallback toggled_;
    bool inUserToggle_ = false;
};

} // namespace kartoval
