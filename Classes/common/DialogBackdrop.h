#pragma once

// The one backdrop of the game's dialogs: before a dialog shows, a
// full-window black layer of opacity 100 (of 255) sits at z-order -1 in the
// dialog's container, behind its content, and the dialog stands at the
// window's centre. A dialog shown again keeps its container and with it the
// layer it has: the backdrop is added once, never stacked.

#include "UXDialog.h"

namespace kartoval {

class DialogBackdrop {
public:
    static constexpr const char* LayerName = "dialogBackdrop";
    static constexpr int LayerZOrder = -1;
    static constexpr unsigned char LayerOpacity = 100;

    // The will-show callback that does the above.
    static void prepare(ux::dialog::Dialog* dialog);
    // Adds `prepare` to the dialog's will-show callbacks at priority 0.
    static void attachTo(ux::dialog::Dialog* dialog);
};

} // namespace kartoval
