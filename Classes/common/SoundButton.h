#pragma once

// One tap turns all sound (music and effects) off or on together; the icon
// shows which. Scene files make it as "SoundButton" (the toolkit's button
// loader).

#include "UXUiButtonLoader.h"
#include "stage/ui/Button.h"

namespace kartoval {

class SoundButton : public stage::ui::Button {
public:
    using BaseLoader = ux::UiButtonLoader;

    static SoundButton* create();
    bool init() override;
    void onEnter() override;

    // The click first, then both switches to the opposite of the effects'
    // switch, the icon, and the report.
    void onPressed();
    void updateIcon(bool on);
};

} // namespace kartoval
