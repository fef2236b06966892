#pragma once

// Marks a node that dialogs do not pause. When a dialog opens above the
// node, the dialog tree calls the component's pause callback instead of
// pausing the node, and its resume callback when the dialog closes; either
// may be empty. The extended button and the developer console carry one
// without callbacks, so they keep running under dialogs.

#include "stage/scene/Component.h"

#include <functional>

namespace ux::dialog {

class Dialog;

class DialogComponent : public stage::Component {
public:
    // The name every dialog component carries; the tree looks it up by it.
    static constexpr const char* DefaultName = "___ux_library_dialog_component_";

    using Callback = std::function<void(Dialog*)>;

    static DialogComponent* create();
    bool init() override;

    DialogComponent* setPauseCallback(Callback callback);
    DialogComponent* setResumeCallback(Callback callback);

    // Called with the dialog that opens (closes) above the owner.
    void pause(Dialog* dialog);
    void resume(Dialog* dialog);

private:
    Callback pauseCallback_;
    Callback resumeCallback_;
};

} // namespace ux::dialog
