#pragma once

// The process-wide hub of the dialog stacks: one dialog tree per scene that
// has used dialogs, and every request goes to the tree of the scene running
// at that moment. The manager retains each scene with its tree; once a frame
// it drops the trees of scenes that nobody else holds any more, so a
// replaced scene lives until the frame after it was released elsewhere.

#include "UXDialogTree.h"
#include "stage/base/Ref.h"

#include <map>
#include <memory>

namespace stage {
class Scene;
}

namespace ux::dialog {

class Dialog;

class DialogManager {
public:
    static DialogManager& getInstance();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    void pushDialog(Dialog* dialog);
    void pushDialog(Dialog* dialog, unsigned level);
    void popDialog(Dialog* dialog);
    void popDialog();
    Dialog* getDialog(unsigned level);
    Dialog* getTopDialog();
    // 0 with no dialog open.
    unsigned getTopDialogLevel();

    // The running scene's tree; null (and a log line) without a running scene.
    DialogTree* getCurrentTree();
    DialogTree* getTree(stage::Scene* scene);
    size_t getTreeCount() const { return trees_.size(); }

    // Drops the trees of scenes that only the manager still holds, and lets
    // the others recover from dialogs that left their scene.
    void updateTree();

private:
    DialogManager();
    ~DialogManager();

    // The director drops every timer when it ends; the pruning comes back
    // with the next request.
    void scheduleUpdate();

    struct ByAddress {
        bool operator()(const stage::RefPtr<stage::Scene>& first,
                        const stage::RefPtr<stage::Scene>& second) const {
            return first.get() < second.get();
        }
    };
    std::map<stage::RefPtr<stage::Scene>, std::unique_ptr<DialogTree>, ByAddress> trees_;
};

} // namespace ux::dialog
