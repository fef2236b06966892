#pragma once

// The dialog stack of one scene. Every request to open or close a dialog is
// a command in a queue; one transition runs at a time (the tree is locked
// meanwhile), and a command runs only when the stack is in the state it asks
// for: a push at level n when n - 1 dialogs are open (any time for
// TopLevel), a pop when its dialog is on top. Each push pauses the subtree
// of the node below it (the previous top dialog's container, or the scene)
// and the matching pop resumes what that push paused, nothing else.
//
// Requests that could never run are refused with a log line rather than
// kept: a pop of a dialog that is neither open nor queued to open, a second
// pop while its dialog is closing, a push of a dialog that is open already.
// Transitions end in a later frame, even without transition actions.

#include "stage/base/Ref.h"
#include "stage/scene/Node.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace stage {
class Scene;
}

namespace ux {
class ScopeGuard;
}

namespace ux::dialog {

class Dialog;

enum class CommandType { Push = 0, Pop = 1 };

// One entry of the stack: it keeps the dialog's container, and with it the
// dialog, alive.
struct Guard {
    Guard() = default;
    explicit Guard(Dialog* dialog);

    Dialog* dialog = nullptr;
    stage::RefPtr<stage::Node> container;
    // The nodes that this dialog's push paused; compared, never followed.
    std::unordered_set<const stage::Node*> pausedBelow;
};

struct Command {
    CommandType type;
    Dialog* dialog;
    // Push: the requested level; pop: the dialog's level at the request.
    unsigned level;
    Guard guard;
    uint64_t serial = 0;
};

class DialogTree {
public:
    explicit DialogTree(stage::Scene* scene);
    ~DialogTree();
    DialogTree(const DialogTree&) = delete;
    DialogTree& operator=(const DialogTree&) = delete;

    void pushDialog(Dialog* dialog);
    void pushDialog(Dialog* dialog, unsigned level);
    void popDialog(Dialog* dialog);
    // Closes the top dialog; nothing with no dialog open.
    void popDialog();

    // TopLevel means the top; otherwise 1 is the bottom. Null on an empty
    // stack; std::out_of_range for a level outside the stack.
    Dialog* getDialog(unsigned level) const;
    Dialog* getTopDialog() const;
    unsigned getLevel() const { return static_cast<unsigned>(guards_.size()); }
    // The top dialog's container, or the scene.
    stage::Node* getRunningNode() const;
    stage::Scene* getScene() const { return scene_; }
    const std::vector<Command>& getCommandQueue() const { return commandQueue_; }

    bool isLocked() const { return lockingDialog_ != nullptr; }
    void lock(Dialog* dialog, CommandType type);
    void unlock(Dialog* dialog);

    // Appends the command unless one of the same type and dialog is queued.
    bool pushCommand(Command command);
    // Starts at most one runnable command, oldest first.
    bool processCommandQueue();
    bool processCommand(const Command& command);
    bool processPushCommand(Dialog* dialog, unsigned level);
    bool processPopCommand(Dialog* dialog, unsigned level);
    void pushDialogImmediately(Dialog* dialog, unsigned level);
    void popDialogImmediately(Dialog* dialog);

    // Lets go of dialogs whose containers left the running scene, however
    // they left (with or without clean-up, during a transition or while
    // open), wakes what they paused and goes on with the queue. Run by the
    // manager every frame; a container removed without clean-up is paused,
    // so its transition would never end on its own.
    void recoverDetachedDialogs();

    // Forgets everything without touching the scene graph.
    void reset();

private:
    const Guard* findGuard(const Dialog* dialog) const;
    bool isQueued(CommandType type, const Dialog* dialog) const;
    bool isClosing(const Dialog* dialog) const;
    void request(CommandType type, Dialog* dialog, unsigned level);
    void finishPop(Dialog* dialog);
    void dropStalePops(const Dialog* dialog);
    void dropDetachedDialogs();
    // The function that ends the transition just locked: unlocks and runs
    // the next command, unless the tree is gone or that transition was
    // ended already.
    std::shared_ptr<ScopeGuard> makeTransitionEnd();
    void endTransition(uint64_t transition);

    int currentLevel_ = 0;
    stage::Scene* scene_;
    Dialog* lockingDialog_ = nullptr;
    CommandType lockingType_ = CommandType::Push;
    // Counts the transitions, so that a late end never unlocks a newer one.
    uint64_t transition_ = 0;
    std::vector<Command> commandQueue_;
    std::vector<Guard> guards_;
    uint64_t nextSerial_ = 0;
    std::shared_ptr<DialogTree*> self_;
};

} // namespace ux::dialog
