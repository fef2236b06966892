/*
 * Builds the exit question from its scene file and answers its buttons and the back key. openNode
 * registers the loaders and reads the file; during the read assignMember receives the named nodes
 * and resolveClickSelector the button handlers. The ad layout works on those same nodes, so it can
 * run only after the read.
 */
#include "interfaces/home-scene/layer/ExitDialog.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXNodeUtils.h"
#include "common/DialogBackdrop.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "common/UnitConversions.h"
#include "services/PlatformAgent.h"
#include "services/ServiceLocator.h"
#include "stage/scene/Director.h"

#include <algorithm>

namespace kartoval {

ExitDialog* ExitDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    // The file's root is made through this entry, so its name must match the class name in the
    // file.
    library->registerLoader("ExitDialog", SceneFileLoader<ExitDialog>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
    return readSceneFileAs<ExitDialog>(library, SceneFile);
}

ExitDialog* ExitDialog::create() {
    return stage::create<ExitDialog>();
}

ExitDialog::ExitDialog() : BackButtonListener(this) {}

bool ExitDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    // The backdrop is attached only once the base dialog has initialised.
    DialogBackdrop::attachTo(this);
    return true;
}

void ExitDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
}

void ExitDialog::onExit() {
    Dialog::onExit();
}

void ExitDialog::onYesButtonPressed() {
    playClickSound();
    PlatformAgent::getInstance().exitApplication();
}

void ExitDialog::onNoButtonPressed() {
    playClickSound();
    hide();
}

// The back key counts as No: the same click sound, then hide.
void ExitDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

// Works in three steps: fit the area to the ad's bounds, resize the dialog around it, then measure
// the result in world coordinates for the ad service.
void ExitDialog::calculateAdsSpace() {
    if (!adsSpace_) {
        return;
    }
    // The bounds are in dp but content sizes are in the node's own units, so each bound is
    // converted to points and then to the node's scale.
    const auto bound = [this](float dp) {
        return convertToNodeScale(adsSpace_, convertDpToPoint(dp));
    };
    const stage::Size space = adsSpace_->getContentSize();
    const stage::Size ad(std::clamp(space.width, bound(AdMinWidthDp), bound(AdMaxWidthDp)),
                         std::clamp(space.height, bound(AdMinHeightDp), bound(AdMaxHeightDp)));
    resizeAdsSpace(ad);
    // Measured after the resize, since that can change where the area ends up.
    const stage::Rect local = ux::getCascadeContentSize(adsSpace_, ~0u);
    const stage::Vec2 low = adsSpace_->convertToWorldSpace(local.origin);
    const stage::Vec2 high = adsSpace_->convertToWorldSpace(
        {local.origin.x + local.size.width, local.origin.y + local.size.height});
    const float windowHeight = stage::Director::getInstance().getWinSize().height;
    // The last argument is the distance from the window's top, while world y grows upwards: a top
    // edge at 500 in a window 800 high gives 300.
    ServiceLocator::getAds()->showNativeExpressAd(std::abs(high.x - low.x),
                                                  std::abs(high.y - low.y), std::min(low.x, high.x),
                                                  windowHeight - std::max(low.y, high.y));
}

void ExitDialog::resizeAdsSpace(const stage::Size& size) {
    resize({size.width + MarginWidth, size.height + MarginHeight});
    adsSpace_->setContentSize(size);
    if (reservedForAds_) {
        reservedForAds_->setContentSize(size);
    }
}

// An ad 200 wide and 150 high asks for 230 by 250, and the width is then raised to 250.
void ExitDialog::resize(stage::Size size) {
    size.width = std::max(size.width, MinWidth);
    if (backgroundSprite_) {
        backgroundSprite_->setContentSize(size);
    }
    setContentSize(size);
}

void ExitDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {}

// A node whose name matches none of these is declined with false. Pointers that the file does not
// fill stay null, hence the checks before they are used.
bool ExitDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("backgroundSprite_", name)) {
        return bindMember<stage::Node>(backgroundSprite_, node, name, "ExitDialog");
    }
    if (isMemberNamed("adsSpace_", name)) {
        return bindMember<stage::Node>(adsSpace_, node, name, "ExitDialog");
    }
    if (isMemberNamed("reservedForAds_", name)) {
        return bindMember<stage::Node>(reservedForAds_, node, name, "ExitDialog");
    }
    return false;
}

// The selector strings must match those in the scene file; an unknown one gets an empty handler.
stage::scenefile::ClickHandler ExitDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                std::string_view selector) {
    if (selector == "onYesButtonPressed") {
        return parkClickHandler([this] { onYesButtonPressed(); });
    }
    if (selector == "onNoButtonPressed") {
        return parkClickHandler([this] { onNoButtonPressed(); });
    }
    return {};
}

} // namespace kartoval
