/*
 * Builds the rating question from its scene file and turns each button into a stored answer.
 * openNode registers the loaders and reads the file; clicks are resolved by selector name to one
 * of three handlers, which all go through answer and so through AppRateManager.
 */
#include "common/AppRateDialog.h"

#include "UXUiWidgetCallback.h"
#include "common/AppRateManager.h"
#include "common/DialogBackdrop.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"

namespace kartoval {

AppRateDialog* AppRateDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    // The class has to be registered before the file is read, so that the reader can create it by
    // this name.
    library->registerLoader("AppRateDialog", SceneFileLoader<AppRateDialog>::loader());
    registerMultilingualWidgetLoaders(library);
    return readSceneFileAs<AppRateDialog>(library, SceneFile);
}

AppRateDialog* AppRateDialog::create() {
    return stage::create<AppRateDialog>();
}

AppRateDialog::AppRateDialog() : BackButtonListener(this) {}

bool AppRateDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    return true;
}

void AppRateDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
}

void AppRateDialog::onRateButtonPressed() {
    answer(AppRate::Rated);
}

void AppRateDialog::onRemindButtonPressed() {
    answer(AppRate::RemindLater);
}

void AppRateDialog::onDeclineButtonPressed() {
    answer(AppRate::Declined);
}

void AppRateDialog::answer(AppRate rate) {
    playClickSound();
    // For Rated this call also opens the store page, before the dialog is hidden.
    AppRateManager::getInstance().setRate(rate);
    hide();
}

// Nothing is stored here, so the rating state and its waiting period stay as they were and canShow
// can hold again at the next check.
void AppRateDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

void AppRateDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {}

// The dialog keeps no pointers to its child nodes, so every name is turned down.
bool AppRateDialog::assignMember(stage::Ref* /*target*/, std::string_view /*name*/,
                                 stage::Node* /*node*/) {
    return false;
}

stage::scenefile::ClickHandler AppRateDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                   std::string_view selector) {
    void (AppRateDialog::*handler)() = nullptr;
    if (selector == "onRateButtonPressed") {
        handler = &AppRateDialog::onRateButtonPressed;
    } else if (selector == "onRemindButtonPressed") {
        handler = &AppRateDialog::onRemindButtonPressed;
    } else if (selector == "onDeclineButtonPressed") {
        handler = &AppRateDialog::onDeclineButtonPressed;
    } else {
        // An unknown selector returns an empty handler and leaves the active click callback
        // untouched.
        return {};
    }
    // The real handler travels through the UiWidgetCallback singleton, while the returned function
    // is only a placeholder. The callback holds a plain this, so it must not run after the dialog
    // is gone.
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this, handler](stage::Ref*) { (this->*handler)(); });
    return &ux::detail::DummyRef::dummyFunction;
}

stage::ui::ControlHandler AppRateDialog::resolveControlSelector(stage::Ref* /*target*/,
                                                                std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
