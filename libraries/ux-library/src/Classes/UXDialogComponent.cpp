/*
 * Lets a node answer for itself when a dialog opens above it or closes, by running the matching
 * stored callback with that dialog.
 */
#include "UXDialogComponent.h"

#include <utility>

namespace ux::dialog {

DialogComponent* DialogComponent::create() {
    return stage::create<DialogComponent>();
}

bool DialogComponent::init() {
    if (!Component::init()) {
        return false;
    }
    // The tree finds the component by this name alone, so under another name its node would be
    // paused like the rest.
    setName(DefaultName);
    return true;
}

DialogComponent* DialogComponent::setPauseCallback(Callback callback) {
    pauseCallback_ = std::move(callback);
    return this;
}

DialogComponent* DialogComponent::setResumeCallback(Callback callback) {
    resumeCallback_ = std::move(callback);
    return this;
}

void DialogComponent::pause(Dialog* dialog) {
    if (pauseCallback_) {
        pauseCallback_(dialog);
    }
}

void DialogComponent::resume(Dialog* dialog) {
    if (resumeCallback_) {
        resumeCallback_(dialog);
    }
}

} // namespace ux::dialog
