// The control panel's developer controls: the buttons of its scene-file
// layout, their enabling and titles, and what each one does to the game.

#include "UXDialog.h"
#include "common/ClickSelectors.h"
#include "common/Emotion.h"
#include "common/EmotionUtils.h"
#include "common/UiFeedback.h"
#include "engine/thirteen/State.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/debug-scene/EditorDialog.h"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/ControlPanel.h"
#include "stage/ui/Button.h"

#include <string>
#include <utility>

namespace kartoval {

namespace {

constexpr const char* ClassName = "ControlPanel";

// A layout may leave a button out; its pointer then stays null and is skipped, so callers need no
// check.
void enable(stage::ui::Button* button, bool enabled) {
    if (button) {
        button->setEnabled(enabled);
    }
}

void entitle(stage::ui::Button* button, const char* title) {
    if (button) {
        button->setTitleText(title);
    }
}

// The member names of the four speed buttons: "speed0Button_" to "speed3Button_".
std::string speedMemberName(unsigned int speed) {
    return "speed" + std::to_string(speed) + "Button_";
}

// Must match the selector names in the layout: speed 2 gives "onSpeed2ButtonPressed".
std::string speedSelector(unsigned int speed) {
    return "onSpeed" + std::to_string(speed) + "ButtonPressed";
}

} // namespace

// ---- enabling

bool ControlPanel::canDriveByHand() const {
    const auto* controller = activeThirteenController();
    // The null test comes first, so a true result also tells the caller that there is a
    // controller.
    return controller && controller->isPaused() && !controller->isWaiting() &&
           !controller->isThinking();
}

void ControlPanel::updateButtonState() {
    const auto* controller = activeThirteenController();
    const bool paused = controller && controller->isPaused();
    const bool byHand = canDriveByHand();
    enable(buttons_.bind, paused);
    // Reading the controller without a null check relies on byHand, which is false when there is
    // none; the && keeps canUndo from being called then. The same holds for redo and step.
    enable(buttons_.undo, byHand && controller->canUndo());
    enable(buttons_.redo, byHand && controller->canRedo());
    enable(buttons_.step, byHand && controller->canStep());
    enable(buttons_.edit, paused);
    entitle(buttons_.control, paused ? "Resume" : "Pause");
    // Seat 0's computer node is registered while the computer plays the seat. The title names what
    // the next press does, so it reads "Bind" then and "Unbind" while the user plays.
    const bool computerOnSeat0 = !players_.empty() && players_[0]->isRegistered();
    entitle(buttons_.bind, computerOnSeat0 ? "Bind" : "Unbind");
    entitle(buttons_.display, subpanel_ && subpanel_->isVisible() ? "Hide" : "Show");
}

// ---- handlers

void ControlPanel::onBindButtonPressed() {
    playClickSound();
    const auto* controller = activeThirteenController();
    if (players_.empty() || !controller || !controller->isPaused()) {
        return;
    }
    // The flag records who should have seat 0, and rebindUserAfterHistoryMove reads it later:
    // after an unbind here, undo and redo leave the seat with the computer.
    if (players_[0]->isRegistered()) {
        userBound_ = true;
        bind(players_[0], true);
    } else {
        userBound_ = false;
        unbind(players_[0], true);
    }
    updateButtonState();
}

void ControlPanel::onEditButtonPressed() {
    playClickSound();
    const auto* controller = activeThirteenController();
    if (!controller || !controller->isPaused()) {
        return;
    }
    EditorDialog* editor = EditorDialog::openNode();
    if (!editor) {
        return;
    }
    editor->setState(controller->getCurrentState());
    editor->show(ux::dialog::Dialog::TopLevel);
    // The editor hands back the state it was given: the game goes on as it
    // was, redrawn.
    editor->addDialogDidHideCallback([](ux::dialog::Dialog* dialog) {
        auto* hidden = dynamic_cast<EditorDialog*>(dialog);
        // The controller is looked up again because another one, or none, may be installed by the
        // time the editor closes. The callback captures nothing, so it does not depend on this
        // panel still existing.
        if (auto* current = activeThirteenController(); current && hidden && hidden->getState()) {
            current->refresh();
        }
    });
}

void ControlPanel::onDebugButtonPressed() {
    playClickSound();
    if (!buttons_.debug) {
        return;
    }
    // The button's title is the only record of the debug mode. Any title other than "Enable debug"
    // counts as switched on, so the press then disables and sets the title to "Enable debug".
    // Changing the title elsewhere would change what the next press does.
    const bool enabling = buttons_.debug->getTitleText() == EnableDebugTitle;
    for (CardPlayer* player : players_) {
        // A seat without a registered computer node, such as seat 0 while the user plays it, keeps
        // its debug setting.
        if (player->isRegistered()) {
            player->setDebugEnabled(enabling);
        }
    }
    buttons_.debug->setTitleText(enabling ? DisableDebugTitle : EnableDebugTitle);
}

void ControlPanel::onControlButtonPressed() {
    playClickSound();
    if (auto* controller = activeThirteenController()) {
        if (controller->isPaused()) {
            controller->resume();
        } else {
            controller->pause();
        }
    }
    // Runs after the switch, since the title and the enabling of the other buttons depend on the
    // new pause state.
    updateButtonState();
}

void ControlPanel::onUndoButtonPressed() {
    playClickSound();
    // Saves only when a move was really taken back, so that the stored game follows the history; a
    // refused undo writes nothing.
    if (undo()) {
        save();
    }
    updateButtonState();
}

void ControlPanel::onRedoButtonPressed() {
    playClickSound();
    if (redo()) {
        save();
    }
    updateButtonState();
}

void ControlPanel::onStepButtonPressed() {
    playClickSound();
    step();
    updateButtonState();
}

void ControlPanel::onDisplayButtonPressed() {
    playClickSound();
    if (subpanel_) {
        // The visibility changes before updateButtonState reads it to choose between "Hide" and
        // "Show".
        subpanel_->setVisible(!subpanel_->isVisible());
    }
    updateButtonState();
}

void ControlPanel::onEmoButtonPressed() {
    const stage::Vec2 origin(0, 0);
    if (user_) {
        EmotionUtils::showEmotionSprite(*emotions::Angry, user_->getEmotionContainer(), origin,
                                        1.0f);
    }
    for (CardPlayer* player : players_) {
        // Seat 0 is shown by the user's node above, so its computer node is left out and the
        // emotion does not appear twice there.
        if (player->getPlayerIndex() != 0) {
            EmotionUtils::showEmotionSprite(*emotions::Angry, player->getEmotionContainer(), origin,
                                            1.0f);
        }
    }
}

void ControlPanel::onSpeedButtonPressed(unsigned int speed) {
    playClickSound();
    // Keeps the index inside the table: with four speeds the mask is 3, so 5 becomes 1. This works
    // only while SpeedCount is a power of two.
    speed_ = speed & (SpeedCount - 1);
    // Speed 1 multiplies the 0.4 s base by 0.25, which gives a wait of 100 ms when no other
    // multiplier is set.
    setSpeedMultiplier(ControlPanelSpeedKey, SpeedMultipliers[speed_]);
    updateButtonState();
}

// ---- the controller's history

bool ControlPanel::undo() {
    auto* controller = activeThirteenController();
    // The conditions are tested here as well as in the button enabling, so a call that does not
    // come from an enabled button is refused too.
    if (!controller || !canDriveByHand() || !controller->canUndo()) {
        return false;
    }
    controller->undo();
    // Sits between the two controller calls for a reason: it has to see the state after the undo,
    // and it binds without a refresh of its own, so the one below draws both the state and the
    // seat's new owner.
    rebindUserAfterHistoryMove();
    controller->refresh();
    return true;
}

bool ControlPanel::redo() {
    auto* controller = activeThirteenController();
    if (!controller || !canDriveByHand() || !controller->canRedo()) {
        return false;
    }
    controller->redo();
    // Same order as in undo. When the redo leads to a state where seat 0 has finished, nothing is
    // bound and the seat stays as it is.
    rebindUserAfterHistoryMove();
    controller->refresh();
    return true;
}

void ControlPanel::step() {
    auto* controller = activeThirteenController();
    // Does nothing when a step is not allowed, and unlike undo and redo gives no result to tell
    // so.
    if (controller && canDriveByHand() && controller->canStep()) {
        controller->step();
    }
}

// At the end of a game seat 0 has finished and the bottom computer node has
// it back; a move back into the game gives it to the user again, whose node
// then takes touches from the refresh.
void ControlPanel::rebindUserAfterHistoryMove() {
    const auto* controller = activeThirteenController();
    // An unregistered node means the user already has the seat, and a cleared userBound_ means the
    // computer should keep it. The test for an empty list must stand before the access to the
    // first seat.
    if (!controller || !userBound_ || players_.empty() || !players_[0]->isRegistered()) {
        return;
    }
    const auto seat = players_[0]->getPlayerIndex();
    if (!controller->getCurrentState().isFinished(seat)) {
        // False because undo and redo refresh right after this.
        bind(players_[0], false);
    }
}

void ControlPanel::resetConfig() {
    // Sets only the wish that the user plays seat 0. The seat itself does not change hands here,
    // so the bind button's title still follows the node's registration.
    userBound_ = true;
    updateButtonState();
}

// ---- scene-file hooks

void ControlPanel::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (panel_) {
        panel_->setVisible(false);
    }
    if (subpanel_) {
        subpanel_->setVisible(false);
    }
}

bool ControlPanel::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("panel_", name)) {
        return bindMember<stage::Node>(panel_, node, name, ClassName);
    }
    if (isMemberNamed("subpanel_", name)) {
        return bindMember<stage::Node>(subpanel_, node, name, ClassName);
    }
    // Pairs each layout name with the address of its pointer, so that one loop can bind them all.
    // The addresses belong to this panel, so the table cannot be static.
    const std::pair<const char*, stage::ui::Button**> buttons[] = {
        {"bindButton_", &buttons_.bind},       {"editButton_", &buttons_.edit},
        {"debugButton_", &buttons_.debug},     {"undoButton_", &buttons_.undo},
        {"controlButton_", &buttons_.control}, {"redoButton_", &buttons_.redo},
        {"stepButton_", &buttons_.step},       {"displayButton_", &buttons_.display},
        {"emoButton_", &buttons_.emo},
    };
    for (const auto& [member, button] : buttons) {
        if (isMemberNamed(member, name)) {
            return bindMember<stage::ui::Button>(*button, node, name, ClassName);
        }
    }
    // The speed buttons live in an array, so their names are built from the index: "speed0Button_"
    // goes to speeds[0].
    for (unsigned int speed = 0; speed < SpeedCount; ++speed) {
        if (isMemberNamed(speedMemberName(speed), name)) {
            return bindMember<stage::ui::Button>(buttons_.speeds[speed], node, name, ClassName);
        }
    }
    return false;
}

stage::scenefile::ClickHandler ControlPanel::resolveClickSelector(stage::Ref* /*target*/,
                                                                  std::string_view selector) {
    static constexpr ClickSelector<ControlPanel> handlers[] = {
        {"onBindButtonPressed", &ControlPanel::onBindButtonPressed},
        {"onEditButtonPressed", &ControlPanel::onEditButtonPressed},
        {"onDebugButtonPressed", &ControlPanel::onDebugButtonPressed},
        {"onControlButtonPressed", &ControlPanel::onControlButtonPressed},
        {"onUndoButtonPressed", &ControlPanel::onUndoButtonPressed},
        {"onRedoButtonPressed", &ControlPanel::onRedoButtonPressed},
        {"onStepButtonPressed", &ControlPanel::onStepButtonPressed},
        {"onDisplayButtonPressed", &ControlPanel::onDisplayButtonPressed},
        {"onEmoButtonPressed", &ControlPanel::onEmoButtonPressed},
    };
    // The table holds handlers without arguments; a selector not found there goes on to the speed
    // buttons below.
    if (auto handler = resolveClickSelectorIn(this, selector, handlers)) {
        return handler;
    }
    for (unsigned int speed = 0; speed < SpeedCount; ++speed) {
        if (selector == speedSelector(speed)) {
            // One handler serves all speeds, so each button's lambda carries its own copy of the
            // index. It also holds this panel's pointer and may run only while the panel exists.
            return parkClickHandler([this, speed] { onSpeedButtonPressed(speed); });
        }
    }
    // An unknown selector gives an empty handler.
    return {};
}

} // namespace kartoval
