/*
 * Keeps one scene's stack of dialogs and plays one transition at a time. A push or pop becomes a
 * queued command; when no transition holds the lock, the first command that fits the stack starts,
 * locks the tree and runs its sequence on the dialog's action node. The end of that sequence
 * unlocks the tree and works the queue again. Containers nest, each hanging below the one opened
 * before it, and `currentLevel_` must move together with `guards_`. Requests made from callbacks
 * under the lock just wait in the queue.
 */
#include "UXDialogTree.h"

#include "UXAction.h"
#include "UXDialog.h"
#include "UXDialogComponent.h"
#include "UXNodeUtils.h"
#include "UXScopeGuard.h"
#include "stage/actions/CompositeActions.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ux::dialog {
namespace {

DialogComponent* dialogComponentOf(stage::Node* node) {
    // The cast rests on the name alone, so no other kind of component may carry it.
    return static_cast<DialogComponent*>(node->getComponent(DialogComponent::DefaultName));
}

// Pauses the subtree for `dialog`, children first. A node with a dialog
// component hears of it through the component instead. Nodes that were
// paused already (the game paused them on purpose) are left out of the
// returned set, so closing the dialog leaves them paused.
std::unordered_set<const stage::Node*> pauseAllDialog(stage::Node* node, Dialog* dialog) {
    std::unordered_set<const stage::Node*> paused;
    doRecursively(node, [&](stage::Node* each) {
        if (DialogComponent* component = dialogComponentOf(each)) {
            component->pause(dialog);
        } else if (!each->isPaused()) {
            each->pause();
            paused.insert(each);
        }
    });
    return paused;
}

void resumeAllDialog(stage::Node* node, Dialog* dialog,
                     const std::unordered_set<const stage::Node*>& paused) {
    // The set is used only to compare addresses. Nodes added since the push are not in it and are
    // not resumed, while a node with a component always hears of the closing.
    doRecursively(node, [&](stage::Node* each) {
        if (DialogComponent* component = dialogComponentOf(each)) {
            component->resume(dialog);
        } else if (paused.count(each) != 0) {
            each->resume();
        }
    });
}

// The transitions, each run on the dialog, then `finish`.
ux::Sequence* transitionSequence(Dialog* dialog,
                                 const std::vector<stage::RefPtr<stage::FiniteTimeAction>>& steps,
                                 std::function<void()> finish) {
    ux::Sequence* sequence = ux::Sequence::create();
    for (const auto& step : steps) {
        // The sequence runs on the action node, so each step has to be pointed at the dialog.
        // Without steps, `finish` is all there is to run.
        sequence->then(stage::TargetedAction::create(dialog, step.get()));
    }
    sequence->then(std::move(finish));
    return sequence;
}

void runOnActionNode(Dialog* dialog, stage::Action* sequence) {
    stage::Node* actionNode = dialog->getActionNode();
    // The lock is taken before this call, so an old sequence that ends by being stopped carries an
    // outdated number and cannot unlock the new transition.
    actionNode->stopAllActions();
    actionNode->runAction(sequence);
}

} // namespace

// The container is read once, at construction. It must exist by then, because the tree later uses
// the containers on its stack without a null check.
Guard::Guard(Dialog* dialog)
    : dialog(dialog), container(dialog ? dialog->getContainer() : nullptr) {}

DialogTree::DialogTree(stage::Scene* scene)
    : scene_(scene), self_(std::make_shared<DialogTree*>(this)) {}

DialogTree::~DialogTree() {
    reset();
}

void DialogTree::reset() {
    // First cut the transitions' way back here: releasing the containers
    // may destroy running sequences, whose end would otherwise reach a tree
    // that is going.
    self_.reset();
    currentLevel_ = 0;
    scene_ = nullptr;
    lockingDialog_ = nullptr;
    // Moving both lists out empties the members first; the containers are released only when the
    // locals go, at the end of the function.
    std::vector<Command> commands = std::move(commandQueue_);
    std::vector<Guard> guards = std::move(guards_);
    commandQueue_.clear();
    guards_.clear();
}

void DialogTree::pushDialog(Dialog* dialog) {
    pushDialog(dialog, Dialog::TopLevel);
}

void DialogTree::pushDialog(Dialog* dialog, unsigned level) {
    if (!dialog) {
        stage::logAt(stage::LogLevel::Error, "dialog tree: a push of no dialog is ignored");
        return;
    }
    // An open dialog may be pushed again only if it is closing or its pop is queued; the new push
    // then waits until it is off the stack.
    if (findGuard(dialog) && !isClosing(dialog) && !isQueued(CommandType::Pop, dialog)) {
        stage::logAt(stage::LogLevel::Warning,
                     "dialog tree: dialog %p is open already; the push is ignored",
                     static_cast<void*>(dialog));
        // Even an ignored request works the queue, which also lets go of dialogs that have left
        // the scene.
        processCommandQueue();
        return;
    }
    dialog->ensureContainer();
    request(CommandType::Push, dialog, level);
}

void DialogTree::popDialog(Dialog* dialog) {
    if (!dialog) {
        return;
    }
    const bool open = findGuard(dialog) && !isClosing(dialog);
    // A pop is also accepted for a dialog whose push still waits, and it stays queued behind that
    // push.
    if (!open && !isQueued(CommandType::Push, dialog)) {
        stage::logAt(stage::LogLevel::Debug,
                     "dialog tree: dialog %p is neither open nor opening; the pop is dropped",
                     static_cast<void*>(dialog));
        processCommandQueue();
        return;
    }
    request(CommandType::Pop, dialog, dialog->getDialogLevel());
}

void DialogTree::popDialog() {
    popDialog(getTopDialog());
}

void DialogTree::request(CommandType type, Dialog* dialog, unsigned level) {
    // The command's guard holds the container while the request waits. The serial tells this
    // command from others when it is erased.
    pushCommand(Command{type, dialog, level, Guard(dialog), nextSerial_++});
    processCommandQueue();
}

Dialog* DialogTree::getDialog(unsigned level) const {
    if (guards_.empty()) {
        return nullptr;
    }
    if (level == Dialog::TopLevel) {
        return guards_.back().dialog;
    }
    if (level == 0) {
        throw std::out_of_range("dialog level 0");
    }
    // Levels count from 1: with three dialogs open, level 3 is `guards_[2]` and level 4 makes `at`
    // throw. An empty stack has answered null before this, even for level 0.
    return guards_.at(level - 1).dialog;
}

Dialog* DialogTree::getTopDialog() const {
    return getDialog(Dialog::TopLevel);
}

stage::Node* DialogTree::getRunningNode() const {
    if (guards_.empty()) {
        return scene_;
    }
    return guards_.back().container.get();
}

void DialogTree::lock(Dialog* dialog, CommandType type) {
    lockingDialog_ = dialog;
    lockingType_ = type;
    // Each lock gets a new number, by which the end of an earlier transition is told apart.
    ++transition_;
}

void DialogTree::unlock(Dialog*) {
    lockingDialog_ = nullptr;
}

bool DialogTree::pushCommand(Command command) {
    // One push and one pop per dialog may wait at a time; a repeated request keeps the first one's
    // level and place.
    if (isQueued(command.type, command.dialog)) {
        return false;
    }
    commandQueue_.push_back(std::move(command));
    return true;
}

bool DialogTree::processCommandQueue() {
    if (isLocked()) {
        return false;
    }
    if (scene_ && scene_->isRunning()) {
        // Nothing may open on a container that left the scene.
        dropDetachedDialogs();
    }
    // A command that does not fit yet is passed over, not dropped. With nothing open, a push at
    // level 2 waits while a later push at level 1 starts, and gets its turn when that transition
    // ends.
    for (size_t i = 0; i < commandQueue_.size(); ++i) {
        // A copy: starting a command runs callbacks that may queue more.
        const Command command = commandQueue_[i];
        if (processCommand(command)) {
            // The command stays queued while its callbacks run, so a will-show callback that
            // pushes the same dialog again adds no second command. Erasing by serial does not
            // depend on the position in the queue.
            std::erase_if(commandQueue_,
                          [&](const Command& queued) { return queued.serial == command.serial; });
            return true;
        }
    }
    return false;
}

bool DialogTree::processCommand(const Command& command) {
    switch (command.type) {
    case CommandType::Push:
        return processPushCommand(command.dialog, command.level);
    case CommandType::Pop:
        return processPopCommand(command.dialog, command.level);
    }
    return false;
}

bool DialogTree::processPushCommand(Dialog* dialog, unsigned level) {
    // A dialog still on the stack (closing) opens again once it is off it.
    const bool runnable =
        (level == Dialog::TopLevel || level == static_cast<unsigned>(currentLevel_) + 1) &&
        !findGuard(dialog);
    if (runnable) {
        pushDialogImmediately(dialog, level);
    }
    return runnable;
}

bool DialogTree::processPopCommand(Dialog* dialog, unsigned level) {
    // Only the top dialog can close, so a pop of a lower one waits until those above it are gone.
    // The level in the command must still match the stack, unless it is `TopLevel`.
    const bool runnable =
        dialog == getTopDialog() &&
        (level == Dialog::TopLevel || level == static_cast<unsigned>(currentLevel_));
    if (runnable) {
        popDialogImmediately(dialog);
    }
    return runnable;
}

std::shared_ptr<ScopeGuard> DialogTree::makeTransitionEnd() {
    // The weak pointer goes empty in `reset`, so a sequence that outlives the tree finds nothing
    // to call.
    std::weak_ptr<DialogTree*> tree = self_;
    const uint64_t transition = transition_;
    return std::make_shared<ScopeGuard>([tree, transition] {
        if (auto alive = tree.lock()) {
            (*alive)->endTransition(transition);
        }
    });
}

void DialogTree::endTransition(uint64_t transition) {
    // An end that comes twice or late finds the tree unlocked or a newer number. For example, the
    // end of transition 5 does nothing once transition 6 holds the lock.
    if (!isLocked() || transition != transition_) {
        return;
    }
    // This runs under the lock, so a dialog requested by a component's resume callback is queued
    // and cannot start on a half-cleared stack.
    dropDetachedDialogs();
    unlock(nullptr);
    processCommandQueue();
}

void DialogTree::recoverDetachedDialogs() {
    if (!scene_ || !scene_->isRunning()) {
        return; // a scene that does not run has nothing running in it
    }
    if (isLocked()) {
        const Guard* locking = findGuard(lockingDialog_);
        // Without a guard the locking dialog is not on the stack, and with a running container its
        // transition can still finish by itself.
        if (!locking || locking->container->isRunning()) {
            return;
        }
        // Ends the transition as a clean-up of the container would have.
        const uint64_t transition = transition_;
        // Stopping the actions may already end this transition and start the next command. The
        // number saved above keeps the following call from ending that new one.
        lockingDialog_->getActionNode()->stopAllActions();
        endTransition(transition);
        return;
    }
    if (!guards_.empty() && !guards_.back().container->isRunning()) {
        // Working the queue first lets go of the detached dialogs and then starts whatever has
        // been waiting.
        processCommandQueue();
    }
}

void DialogTree::pushDialogImmediately(Dialog* dialog, unsigned) {
    // The lock comes before the will-show callbacks, so dialogs they open are queued behind this
    // one.
    lock(dialog, CommandType::Push);
    dialog->onDialogWillShow();
    // This must be read before the guard is pushed, since afterwards the running node is the new
    // dialog's own container.
    stage::Node* runningNode = getRunningNode();
    Guard guard(dialog);
    // Pausing before `addChild` keeps the new container out of the paused subtree.
    guard.pausedBelow = pauseAllDialog(runningNode, dialog);
    ++currentLevel_;
    // The real position replaces the requested level: a third dialog pushed with `TopLevel` gets
    // 3, and its pop is later checked against that.
    dialog->dialogLevel_ = static_cast<unsigned>(currentLevel_);
    guards_.push_back(std::move(guard));
    runningNode->addChild(dialog->getContainer(), Dialog::ContainerLocalZOrder);

    auto end = makeTransitionEnd();
    runOnActionNode(dialog,
                    transitionSequence(dialog, dialog->getShowingTransitions(), [dialog, end] {
                        const stage::RefPtr<Dialog> alive(dialog);
                        // Ending the transition may start a queued pop of this dialog, which stops
                        // the very sequence that is running here. The local copy keeps the end
                        // alive through its own call.
                        const auto transitionEnd = end;
                        dialog->onDialogDidShow();
                        transitionEnd->invoke();
                        dialog->setActive(true);
                    }));
}

void DialogTree::popDialogImmediately(Dialog* dialog) {
    // From here a tap outside no longer asks for another pop.
    dialog->setActive(false);
    lock(dialog, CommandType::Pop);
    dialog->onDialogWillHide();

    auto end = makeTransitionEnd();
    std::weak_ptr<DialogTree*> tree = self_;
    runOnActionNode(dialog,
                    transitionSequence(dialog, dialog->getHidingTransitions(), [dialog, end, tree] {
                        // `finishPop` cleans up the container and may destroy this sequence with
                        // its captures, so the end is held locally. That also keeps the tree
                        // locked until the did-hide callbacks have run.
                        const auto transitionEnd = end;
                        if (auto alive = tree.lock()) {
                            (*alive)->finishPop(dialog);
                        }
                        transitionEnd->invoke();
                    }));
}

void DialogTree::finishPop(Dialog* dialog) {
    // Removing the container and erasing the guard may release the last other references, while
    // the did-hide callbacks still need the dialog.
    const stage::RefPtr<Dialog> alive(dialog);
    if (stage::Node* container = dialog->getContainer()) {
        container->removeFromParentAndCleanup(true);
    }
    auto found = std::find_if(guards_.begin(), guards_.end(),
                              [&](const Guard& guard) { return guard.dialog == dialog; });
    // A dialog that was already let go has no guard: the level must not drop twice, and no
    // did-hide follows.
    if (found == guards_.end()) {
        return;
    }
    // The set is taken out first because erasing the guard would destroy it.
    const std::unordered_set<const stage::Node*> pausedBelow = std::move(found->pausedBelow);
    guards_.erase(found);
    --currentLevel_;
    // With the guard gone, the running node is again the one that the push paused.
    resumeAllDialog(getRunningNode(), dialog, pausedBelow);
    dialog->onDialogDidHide();
    dropStalePops(dialog);
}

// A dialog whose container the game took out of the scene never finishes
// its transition and can never be closed: let go of it (and of those above
// it) and wake what its push paused, so the scene does not stay paused for
// ever.
void DialogTree::dropDetachedDialogs() {
    // The walk goes down from the top. With levels 1 to 3 open and the container of level 2 taken
    // out, 3 and 2 are let go and the loop stops at 1.
    while (!guards_.empty() && !guards_.back().container->isRunning()) {
        const Guard gone = std::move(guards_.back());
        guards_.pop_back();
        --currentLevel_;
        stage::logAt(stage::LogLevel::Warning,
                     "dialog tree: dialog %p left the scene without closing; it is let go",
                     static_cast<void*>(gone.dialog));
        resumeAllDialog(getRunningNode(), gone.dialog, gone.pausedBelow);
    }
}

// Pops of the dialog queued before any new push of it can never run.
void DialogTree::dropStalePops(const Dialog* dialog) {
    for (auto it = commandQueue_.begin(); it != commandQueue_.end();) {
        // The walk ends at the first new push, as a pop behind it belongs to the next opening. For
        // a queue of push A, pop A both stay.
        if (it->dialog == dialog && it->type == CommandType::Push) {
            return;
        }
        if (it->dialog == dialog) {
            it = commandQueue_.erase(it);
        } else {
            ++it;
        }
    }
}

const Guard* DialogTree::findGuard(const Dialog* dialog) const {
    auto found = std::find_if(guards_.begin(), guards_.end(),
                              [&](const Guard& guard) { return guard.dialog == dialog; });
    // The pointer leads into `guards_` and is valid only until the stack changes.
    return found == guards_.end() ? nullptr : &*found;
}

bool DialogTree::isQueued(CommandType type, const Dialog* dialog) const {
    return std::any_of(commandQueue_.begin(), commandQueue_.end(), [&](const Command& command) {
        return command.type == type && command.dialog == dialog;
    });
}

bool DialogTree::isClosing(const Dialog* dialog) const {
    // `lockingType_` keeps its last value after an unlock and has a meaning only while
    // `lockingDialog_` is set, so the dialog passed in must not be null.
    return lockingDialog_ == dialog && lockingType_ == CommandType::Pop;
}

} // namespace ux::dialog
