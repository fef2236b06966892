/*
 * Builds a message dialog from a scene file and runs its two buttons. openNode registers the
 * loaders and reads the file; assignMember binds the buttons and labels it names, and
 * resolveClickSelector ties each click to a slot index. Button, label and callback share that
 * index, and addButton fills the slots in order, left first. The will-show callbacks add the
 * backdrop and display as many buttons as were added, so text and buttons belong between openNode
 * and show.
 */
#include "common/InfoDialog.h"

#include "UXAssert.h"
#include "UXButton.h"
#include "UXUiWidgetCallback.h"
#include "common/DialogBackdrop.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "stage/base/Log.h"

namespace kartoval {

namespace {

// Binds `node` to `member` when it is a T; otherwise logs and leaves it empty.
template <typename T, typename Member>
bool bindAs(Member*& member, stage::Node* node, std::string_view name) {
    // The cast gives null for a null node as well as for one of another class, so both count as a
    // failed binding.
    member = dynamic_cast<T*>(node);
    if (!member) {
        stage::logAt(stage::LogLevel::Error, "InfoDialog: the member \"%.*s\" is of another class",
                     static_cast<int>(name.size()), name.data());
        UX_ASSERT(false);
    }
    return member != nullptr;
}

} // namespace

InfoDialog* InfoDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    library->registerLoader("InfoDialog", SceneFileLoader<InfoDialog>::loader());
    registerMultilingualWidgetLoaders(library);
    registerEngineWidgetLoaders(library);
    return readSceneFileAs<InfoDialog>(library, SceneFile);
}

InfoDialog* InfoDialog::create() {
    return stage::create<InfoDialog>();
}

InfoDialog::InfoDialog() : BackButtonListener(this) {}

bool InfoDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    // Runs at show time, when the number of added buttons is known. The cast holds because the
    // callback is registered on this InfoDialog itself.
    addDialogWillShowCallback(
        [](Dialog* dialog) { static_cast<InfoDialog*>(dialog)->layOutButtons(); }, 0);
    return true;
}

InfoDialog* InfoDialog::setContent(const std::string& key) {
    if (descriptionLabel_) {
        descriptionLabel_->setKey(key);
    }
    return this;
}

InfoDialog* InfoDialog::setContent(const std::string& key,
                                   const std::vector<std::string>& arguments) {
    if (descriptionLabel_) {
        descriptionLabel_->setKey(key, arguments);
    }
    return this;
}

InfoDialog* InfoDialog::addButton(const std::string& key, ButtonCallback callback) {
    // The default closes the dialog. It is stored in the dialog it captures, so the raw this stays
    // valid for as long as the stored callback exists.
    if (!callback) {
        callback = [this] {
            hide();
        };
    }
    // Checked before anything is written, so a third call cannot index past the arrays.
    if (buttonCount_ >= MaxButtons) {
        UX_ASSERT_MSG(false, "an info dialog has two buttons at most");
        return this;
    }
    // An unbound label loses only its text; the slot is still taken, so the callback stays with
    // its button.
    if (labels_[buttonCount_]) {
        labels_[buttonCount_]->setKey(key);
    }
    callbacks_[buttonCount_] = std::move(callback);
    ++buttonCount_;
    return this;
}

void InfoDialog::onButtonPressed(unsigned index) {
    playClickSound();
    // A slot that addButton has not filled plays the click and does nothing more.
    if (index < buttonCount_ && callbacks_[index]) {
        // The callback may hide the dialog, which may then be let go.
        const stage::RefPtr<InfoDialog> keep(this);
        // The call runs on a copy, so it does not depend on the array slot while the callback is
        // at work.
        const ButtonCallback callback = callbacks_[index];
        callback();
    }
}

void InfoDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

void InfoDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {}

// False stands for a foreign target, an unknown name and also a known name whose node has the
// wrong class; in the last case the member has been set to null.
bool InfoDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("leftButton_", name)) {
        return bindAs<ux::detail::ButtonEx>(buttons_[0], node, name);
    }
    if (isMemberNamed("rightButton_", name)) {
        return bindAs<ux::detail::ButtonEx>(buttons_[1], node, name);
    }
    if (isMemberNamed("leftLabel_", name)) {
        return bindAs<MultilingualLabel>(labels_[0], node, name);
    }
    if (isMemberNamed("rightLabel_", name)) {
        return bindAs<MultilingualLabel>(labels_[1], node, name);
    }
    if (isMemberNamed("descriptionLabel_", name)) {
        return bindAs<MultilingualDelegate>(descriptionLabel_, node, name);
    }
    return false;
}

stage::scenefile::ClickHandler InfoDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                std::string_view selector) {
    unsigned index = 0;
    // The index is the slot in the arrays: 0 for left, 1 for right.
    if (selector == "onLeftButtonPressed") {
        index = 0;
    } else if (selector == "onRightButtonPressed") {
        index = 1;
    } else {
        return {};
    }
    // The returned function carries no index, so the index travels in the parked callback; an
    // unknown selector gets an empty handler instead.
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this, index](stage::Ref*) { onButtonPressed(index); });
    return &ux::detail::DummyRef::dummyFunction;
}

stage::ui::ControlHandler InfoDialog::resolveControlSelector(stage::Ref* /*target*/,
                                                             std::string_view /*selector*/) {
    return {};
}

ux::detail::ButtonEx* InfoDialog::getButton(unsigned index) const {
    // Null means either an index of 2 or more or a slot whose button was not bound.
    return index < MaxButtons ? buttons_[index] : nullptr;
}

MultilingualLabel* InfoDialog::getButtonLabel(unsigned index) const {
    return index < MaxButtons ? labels_[index] : nullptr;
}

void InfoDialog::layOutButtons() {
    for (unsigned i = 0; i < MaxButtons; ++i) {
        // Visibility is set both ways, so a dialog that gained a button since its last show
        // displays it the next time.
        if (buttons_[i]) {
            buttons_[i]->setVisible(i < buttonCount_);
        }
    }
    // Two buttons stand at x -45 and 45 and a single one at x 0, all at height 30. With no buttons
    // the positions are left alone, as both are hidden.
    if (buttonCount_ == 2) {
        if (buttons_[0]) {
            buttons_[0]->setPosition({-ButtonSpacing, ButtonHeight});
        }
        if (buttons_[1]) {
            buttons_[1]->setPosition({ButtonSpacing, ButtonHeight});
        }
    } else if (buttonCount_ == 1 && buttons_[0]) {
        buttons_[0]->setPosition({0, ButtonHeight});
    }
}

} // namespace kartoval
