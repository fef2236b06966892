/*
 * Runs a two-button prompt whose ways out depend on one flag, mustUpdate_. openNode builds the
 * dialog and binds its labels; the caller then sets the link, text and flag, which are read only
 * when the user acts. Both buttons end in leaveOrClose, and a tap outside checks the same flag,
 * while the back key is swallowed whatever the flag says. Of the two description labels, the
 * multilingual one carries the scene file's text until setDescrition swaps in the plain one.
 */
#include "interfaces/home-scene/layer/NotifyDialog.h"

#include "UXUiButtonLoader.h"
#include "UXUiTextLoader.h"
#include "common/DialogBackdrop.h"
#include "common/FontAliases.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "config/RemoteLinks.h"
#include "services/PlatformAgent.h"
#include "stage/base/Log.h"
#include "stage/ui/Text.h"

namespace kartoval {

NotifyDialog* NotifyDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    // The root and the multilingual widgets need their own loaders beside the engine's, and they
    // must all be in the library before the read uses it.
    library->registerLoader("NotifyDialog", SceneFileLoader<NotifyDialog>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
    return readSceneFileAs<NotifyDialog>(library, SceneFile);
}

NotifyDialog* NotifyDialog::create() {
    return stage::create<NotifyDialog>();
}

NotifyDialog::NotifyDialog() : BackButtonListener(this) {}

bool NotifyDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    return true;
}

void NotifyDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
}

void NotifyDialog::onExit() {
    Dialog::onExit();
}

void NotifyDialog::setDescrition(const std::string& description) {
    // The labels are bound while the scene file is read, so call this after openNode. On a dialog
    // from plain create both pointers are still null and the call does nothing.
    if (descriptionLabelMulti_) {
        descriptionLabelMulti_->setVisible(false);
    }
    if (descriptionLabel_) {
        descriptionLabel_->setVisible(true);
        descriptionLabel_->setString(description);
    }
}

void NotifyDialog::onTryButtonPressed() {
    playClickSound();
    // The link is opened first because leaveOrClose may end the application.
    openRemoteLink(url_);
    leaveOrClose();
}

void NotifyDialog::onNoButtonPressed() {
    leaveOrClose();
}

void NotifyDialog::leaveOrClose() {
    if (mustUpdate_) {
        PlatformAgent::getInstance().exitApplication();
    } else {
        hide();
    }
}

void NotifyDialog::onClickedOutside() {
    // Returning before the base handler is what keeps a mandatory dialog up; an optional one gets
    // the base's usual response to the tap.
    if (mustUpdate_) {
        return;
    }
    Dialog::onClickedOutside();
}

// The listener stops the key, so nothing below the dialog acts on it.
void NotifyDialog::onBackButtonPressed() {}

// The raw message's label is a plain text: its font goes through the alias
// map as the multilingual ones' do.
void NotifyDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (descriptionLabel_) {
        descriptionLabel_->setFontName(FontAliases::resolve(descriptionLabel_->getFontName()));
    }
}

bool NotifyDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("backgroundSprite_", name)) {
        return bindMember<stage::Node>(backgroundSprite_, node, name, "NotifyDialog");
    }
    // This name and the next differ only by "Multi" but bind different types: a plain Text here, a
    // MultilingualLabel there. setDescrition relies on each landing in its own field.
    if (isMemberNamed("descriptionLabel_", name)) {
        return bindMember<stage::ui::Text>(descriptionLabel_, node, name, "NotifyDialog");
    }
    if (isMemberNamed("descriptionLabelMulti_", name)) {
        return bindMember<MultilingualLabel>(descriptionLabelMulti_, node, name, "NotifyDialog");
    }
    return false;
}

// Only the two buttons can be reached from the scene file. The back key arrives through
// BackButtonListener instead, and any other selector gets an empty handler.
stage::scenefile::ClickHandler NotifyDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                  std::string_view selector) {
    if (selector == "onTryButtonPressed") {
        return parkClickHandler([this] { onTryButtonPressed(); });
    }
    if (selector == "onNoButtonPressed") {
        return parkClickHandler([this] { onNoButtonPressed(); });
    }
    return {};
}

} // namespace kartoval
