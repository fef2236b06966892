/*
 * Tells a toggle by the user from a value set in code: the touch-ended override raises a flag
 * around the base class call, and the value-changed handler runs the callback only while that flag
 * is up.
 */
#include "interfaces/settings-scene/SettingsSwitch.h"

#include "stage/render/Sprite.h"

namespace kartoval {

SettingsSwitch* SettingsSwitch::create() {
    return stage::create<SettingsSwitch>(
        stage::Sprite::create("switch-mask.png"), stage::Sprite::create("switch-on.png"),
        stage::Sprite::create("switch-off.png"), stage::Sprite::create("switch-button.png"));
}

bool SettingsSwitch::init(stage::Sprite* mask, stage::Sprite* on, stage::Sprite* off,
                          stage::Sprite* thumb) {
    if (!ControlSwitch::init(mask, on, off, thumb)) {
        return false;
    }
    addHandler(stage::ui::maskOf(stage::ui::ControlEvent::ValueChanged),
               [this](stage::Ref*, stage::ui::ControlEvent) {
                   if (inUserToggle_ && toggled_) {
                       toggled_(this);
                   }
               });
    return true;
}

// The engine's switch toggles inside its touch-ended hook; only a value
// change made there is the user's.
void SettingsSwitch::onTouchEnded(stage::Touch* touch, stage::Event* event) {
    // The toggle callback may release the last other reference to the switch. This one keeps it
    // alive, so that the flag reset after the base call still writes to a living object.
    const stage::RefPtr<SettingsSwitch> keep(this);
    inUserToggle_ = true;
    ControlSwitch::onTouchEnded(touch, event);
    inUserToggle_ = false;
}

} // namespace kartoval
