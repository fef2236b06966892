/*
 * Builds a widget that shows a promoted game's title and icon. createNode hands the title key,
 * icon frame and promotion to the loader, and initWithParams stores them on the new object. The
 * child label and sprite are bound later by assignMember, so onNodeLoaded is the step that copies
 * the stored key and frame into them.
 */
#include "interfaces/home-scene/layer/PromotionButton.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXGenericLoader.h"
#include "UXUiWidgetCallback.h"
#include "common/BindMember.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "stage/render/Sprite.h"

namespace kartoval {

PromotionButton* PromotionButton::create(const std::string& titleKey, const std::string& iconFrame,
                                         const CrossPromotion& promotion) {
    // The nothrow form gives null instead of throwing, which the check below handles. A failed
    // init is deleted by hand because autorelease has not been called yet; after autorelease the
    // caller must add the button to a parent or retain it.
    auto* button = new (std::nothrow) PromotionButton();
    if (!button || !button->initWithParams(titleKey, iconFrame, promotion)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool PromotionButton::initWithParams(const std::string& titleKey, const std::string& iconFrame,
                                     const CrossPromotion& promotion) {
    if (!Widget::init()) {
        return false;
    }
    titleKey_ = titleKey;
    iconFrame_ = iconFrame;
    promotion_ = promotion;
    return true;
}

PromotionButton* PromotionButton::createNode(const std::string& titleKey,
                                             const std::string& iconFrame,
                                             const CrossPromotion& promotion) {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    registerEngineWidgetLoaders(library);
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    // This loader carries the values of one button, so each call builds its own library. Reusing a
    // library for another button would give it this one's title and icon.
    library->registerLoader("PromotionButton", SceneFileLoader<PromotionButton>::loader(
                                                   titleKey, iconFrame, promotion));
    return readSceneFileAs<PromotionButton>(library, SceneFile);
}

void PromotionButton::onActionButtonPressed() {
    playClickSound();
}

void PromotionButton::onNodeLoaded(stage::Node* /*node*/,
                                   stage::scenefile::NodeLoader* /*loader*/) {
    if (textTitle_) {
        textTitle_->setKey(titleKey_);
    }
    if (spriteIcon_) {
        spriteIcon_->setSpriteFrame(iconFrame_);
    }
}

bool PromotionButton::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("textTitle_", name)) {
        // This bindMember takes the owner's name before the member's, the reverse of the calls in
        // MoneyDialog and NotifyDialog, so lines cannot be copied between them unchanged.
        return bindMember<MultilingualLabel>(textTitle_, node, "PromotionButton", name);
    }
    if (isMemberNamed("spriteIcon_", name)) {
        return bindMember<stage::Sprite>(spriteIcon_, node, "PromotionButton", name);
    }
    return false;
}

stage::scenefile::ClickHandler PromotionButton::resolveClickSelector(stage::Ref* /*target*/,
                                                                     std::string_view selector) {
    if (selector != "onActionButtonPressed") {
        return {};
    }
    // The real handler goes into the shared UiWidgetCallback, and the returned dummyFunction only
    // stands in for it. The two steps belong together: without the first, the press would have no
    // route to onActionButtonPressed. Other selectors return earlier and leave the shared callback
    // untouched.
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this](stage::Ref*) { onActionButtonPressed(); });
    return &ux::detail::DummyRef::dummyFunction;
}

stage::ui::ControlHandler PromotionButton::resolveControlSelector(stage::Ref* /*target*/,
                                                                  std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
