#include "common/AppRateDialog.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXUiWidgetCallback.h"
#include "common/AppRateManager.h"
#include "common/DialogBackdrop.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"

namespace kartoval {

AppRateDialog* AppRateDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    library->registerLoader("AppRateDialog", SceneFileLoader<AppRateDialog>::loader());
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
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
    playClickSound();
    AppRateManager::getInstance().setRate(AppRate::Rated);
    hide();
}

void AppRateDialog::onRemindButtonPressed() {
    playClickSound();
    AppRateManager::getInstance().setRate(AppRate::RemindLater);
    hide();
}

void AppRateDialog::onDeclineButtonPressed() {
    playClickSound();
    AppRateManager::getInstance().setRate(AppRate::Declined);
    hide();
}

void AppRateDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

void AppRateDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {}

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
        return {};
    }
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this, handler](stage::Ref*) { (this->*handler)(); });
    return &ux::detail::DummyRef::dummyFunction;
}

stage::ui::ControlHandler AppRateDialog::resolveControlSelector(stage::Ref* /*target*/,
                                                                std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
