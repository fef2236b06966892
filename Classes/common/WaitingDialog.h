#pragma once

// A full-window modal dialog that shows the waiting indicator over the
// shared backdrop, for example while a video ad is awaited. Its owner makes
// it once and keeps it with a retain; each `show` reuses its backdrop.

#include "UXDialog.h"

namespace kartoval {

class WaitingSprite;

class WaitingDialog : public ux::dialog::Dialog {
public:
    static WaitingDialog* create();
    bool init() override;

    // Null when "common/WaitingSprite" could not be read.
    WaitingSprite* getWaitingSprite() const { return waitingSprite_; }

private:
    WaitingSprite* waitingSprite_ = nullptr;
};

} // namespace kartoval
