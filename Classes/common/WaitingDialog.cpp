/*
 * Builds a window-sized dialog from the shared backdrop and a centred WaitingSprite. If the sprite
 * cannot be read, init still succeeds and the dialog has only its backdrop.
 */
#include "common/WaitingDialog.h"

#include "common/DialogBackdrop.h"
#include "common/WaitingSprite.h"
#include "stage/scene/Director.h"

namespace kartoval {

WaitingDialog* WaitingDialog::create() {
    return stage::create<WaitingDialog>();
}

bool WaitingDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    waitingSprite_ = WaitingSprite::openNode();
    if (waitingSprite_) {
        // A share of the dialog's size, not a point, so it does not depend on the size that is set
        // further down.
        waitingSprite_->setNormalizedPosition({0.5f, 0.5f});
        addChild(waitingSprite_);
    }
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(stage::Director::getInstance().getWinSize());
    return true;
}

} // namespace kartoval
