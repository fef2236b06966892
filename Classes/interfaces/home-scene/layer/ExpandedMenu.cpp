/*
 * Runs a drop-down menu whose state changes inside timed action sequences rather than at the
 * moment of the call. The host places it with attachUnder, entering the scene prepares the dim
 * layer and the touch listener, and showMenu and hideMenu then drive both together with the
 * vertical scale. showed_ is the shared state: it turns true only at the end of a show and false
 * at the start of a hide. Entry handlers do their work and, where they lead elsewhere, finish with
 * hideMenu.
 */
#include "interfaces/home-scene/layer/ExpandedMenu.h"

#include "UXButton.h"
#include "UXGenericLoader.h"
#include "UXUiButtonLoader.h"
#include "UXUiTextLoader.h"
#include "common/MultilingualLabel.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "components/BuildKeys.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "services/PlatformAgent.h"
#include "services/ServiceLocator.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/ColorLayer.h"
#include "stage/scene/Director.h"
#include "stage/ui/Text.h"

#include <algorithm>

namespace kartoval {

namespace {

AdsInterface* firstAdService() {
    const std::vector<AdsInterface*> ads = ServiceLocator::getAllAds();
    return ads.empty() ? nullptr : ads.front();
}

} // namespace

// Every class the file names needs its loader here before the read. ButtonEx is paired with
// UiButtonLoader, unlike in the dialogs' library, which uses ButtonLoader, so the two libraries
// are not interchangeable.
ExpandedMenu* ExpandedMenu::createNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("ExpandedMenu",
                            ux::GenericLoader<ExpandedMenu, ux::UiWidgetLoader>::loader());
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::UiButtonLoader>::loader());
    registerEngineWidgetLoaders(library);
    return readSceneFileAs<ExpandedMenu>(library, SceneFile);
}

ExpandedMenu* ExpandedMenu::create() {
    return stage::create<ExpandedMenu>();
}

ExpandedMenu::~ExpandedMenu() = default;

bool ExpandedMenu::init() {
    if (!Widget::init()) {
        return false;
    }
    showed_ = false;
    return true;
}

// The menu starts closed: flat at once, not shrinking, since a dialog that the
// scene opens on entry pauses it and would hold it open behind the dialog.
void ExpandedMenu::onEnter() {
    Widget::onEnter();
    initTouchListener();
    if (!showed_) {
        setScaleY(0);
    }
    // Even with the height already 0, this sequence also switches off the listener and the dim
    // layer.
    hideMenu();
}

// Leaving the scene closes the menu at once: the layer in the host's tree
// must not stay dark without it.
void ExpandedMenu::onExit() {
    // Stopped first, so that a show cut short cannot resume later and undo the resets below. The
    // height is left as it is; onEnter flattens it because showed_ is false.
    stopActionByTag(SequenceTag);
    showed_ = false;
    setTouchListenerEnabled(false);
    setDimLayerVisible(false);
    Widget::onExit();
}

void ExpandedMenu::initTouchListener() {
    placeDimLayer();
    // On a later entry the first listener is reused, as adding another would handle each outside
    // touch twice.
    if (touchListener_) {
        setTouchListenerEnabled(showed_);
        return;
    }
    touchListener_ = stage::EventListenerTouchOneByOne::create();
    if (!touchListener_) {
        return;
    }
    // Claiming every touch that arrives, and swallowing it, keeps what lies behind the open menu
    // from reacting. The menu's buttons are its children, so in scene graph order they are asked
    // before this listener.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](stage::Touch*, stage::Event*) {
        return true;
    };
    touchListener_->onTouchEnded = [this](stage::Touch*, stage::Event*) {
        onButtonOutsidePressed();
    };
    setTouchListenerEnabled(showed_);
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

// Keeps the layer a sibling of the menu, one order below it. It runs on each entry because the
// parent or the order may have changed since the last one.
void ExpandedMenu::placeDimLayer() {
    stage::Node* parent = getParent();
    if (!dimLayer_) {
        dimLayer_ = stage::ColorLayer::create({0, 0, 0, DimOpacity});
    }
    if (!dimLayer_ || !parent) {
        return;
    }
    dimLayer_->setVisible(showed_);
    if (dimLayer_->getParent() == parent) {
        dimLayer_->setLocalZOrder(getLocalZOrder() - 1);
        return;
    }
    // A node can have only one parent, so the layer leaves the old one first; without cleanup,
    // because it is used again at once.
    if (dimLayer_->getParent()) {
        dimLayer_->removeFromParentAndCleanup(false);
    }
    parent->addChild(dimLayer_.get(), getLocalZOrder() - 1);
}

void ExpandedMenu::setTouchListenerEnabled(bool enabled) {
    if (touchListener_) {
        touchListener_->setEnabled(enabled);
    }
}

void ExpandedMenu::setDimLayerVisible(bool visible) {
    if (dimLayer_) {
        dimLayer_->setVisible(visible);
    }
}

// Stopping by tag replaces only a running show or hide and leaves other actions, such as a link
// waiting to open, untouched.
void ExpandedMenu::runMenuSequence(stage::FiniteTimeAction* sequence) {
    stopActionByTag(SequenceTag);
    if (sequence) {
        sequence->setTag(SequenceTag);
        runAction(sequence);
    }
}

// The layer darkens before the menu grows, and outside touches count only once it is fully open.
// Until then isShowed is still false, so a host that toggles on it starts the show again from the
// current height.
void ExpandedMenu::showMenu() {
    runMenuSequence(stage::Sequence::create({
        stage::CallFunc::create([this] { setDimLayerVisible(true); }),
        stage::ScaleTo::create(ScaleDuration, 1, 1),
        stage::CallFunc::create([this] { showed_ = true; }),
        stage::CallFunc::create([this] { setTouchListenerEnabled(true); }),
    }));
}

// The mirror of showMenu: state and touches go first, so a closing menu no longer counts as open,
// and the layer stays until the menu is flat. The current horizontal scale is passed on so that
// only the height changes.
void ExpandedMenu::hideMenu() {
    runMenuSequence(stage::Sequence::create({
        stage::CallFunc::create([this] { showed_ = false; }),
        stage::CallFunc::create([this] { setTouchListenerEnabled(false); }),
        stage::ScaleTo::create(ScaleDuration, getScaleX(), 0),
        stage::CallFunc::create([this] { setDimLayerVisible(false); }),
    }));
}

void ExpandedMenu::onButtonOutsidePressed() {
    playClickSound();
    // Any running action counts here, including a delayed link, so a touch during one makes the
    // sound and nothing more.
    if (getNumberOfRunningActions() > 0) {
        return;
    }
    if (showed_) {
        hideMenu();
        // hideMenu switches the listener off only when its sequence gets to that step; doing it
        // here as well stops a second touch in between.
        setTouchListenerEnabled(false);
    }
    if (restoresBanner_) {
        if (AdsInterface* ads = firstAdService()) {
            ads->showBannerAd();
        }
    }
}

void ExpandedMenu::onButtonSettingsPressed() {
    playClickSound();
    if (SettingsDialog* dialog = SettingsDialog::openNode()) {
        // Both callbacks are added before show, so neither event can be missed. All services hide
        // their banners, but only the first one shows its banner again.
        dialog->addDialogDidShowCallback(
            [](ux::dialog::Dialog*) {
                for (AdsInterface* ads : ServiceLocator::getAllAds()) {
                    if (ads) {
                        ads->hideBannerAd();
                    }
                }
            },
            0);
        dialog->addDialogDidHideCallback(
            [menu = stage::RefPtr<ExpandedMenu>(this)](ux::dialog::Dialog*) {
                if (menu->restoresBanner_) {
                    if (AdsInterface* ads = firstAdService()) {
                        ads->showBannerAd();
                    }
                }
            },
            0);
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
    hideMenu();
}

void ExpandedMenu::onButtonLeaderboardPressed() {
    playClickSound();
    ServiceLocator::getAnalytics()->trackEvent("Expand", "Leaderboard button", "", -1.0);
}

void ExpandedMenu::onButtonAchivementPressed() {}

void ExpandedMenu::onButtonMoreGamesPressed() {
    playClickSound();
    openLink("more-games", getBuildLinks().moreGames);
}

void ExpandedMenu::onButtonFacebookPressed() {
    playClickSound();
    openLink("fan-page", getBuildLinks().fanPage);
}

void ExpandedMenu::onButtonRatingPressed() {
    playClickSound();
    openLink("rating", getBuildLinks().rating);
}

void ExpandedMenu::onButtonHelpPressed() {
    playClickSound();
}

// The delayed action carries no SequenceTag, so the hideMenu below does not cancel it. It copies
// the url, since the caller's string may be gone when it fires.
void ExpandedMenu::openLink(const char* entry, const std::string& url) {
    if (url.empty()) {
        stage::logAt(stage::LogLevel::Warning, "ExpandedMenu: the %s entry has no link to open",
                     entry);
    } else {
        // The platform agent refuses, with a log line, what is not a web address.
        runAction(stage::Sequence::create({
            stage::DelayTime::create(LinkDelay),
            stage::CallFunc::create([url] { PlatformAgent::getInstance().openURL(url); }),
        }));
    }
    hideMenu();
}

// The entry must be disabled before the greying, which goes by isEnabled. Only more games is
// switched off here for an empty link; the fan page and rating entries leave that case to
// openLink.
void ExpandedMenu::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (getBuildLinks().moreGames.empty()) {
        if (auto* entry = dynamic_cast<stage::ui::Widget*>(getChildByName("moreGamesButton"))) {
            entry->setEnabled(false);
        }
    }
    greyUnavailableEntries();
}

// A disabled entry's background greys by itself; its icon and text follow.
void ExpandedMenu::greyUnavailableEntries() {
    constexpr stage::Color3B grey(130, 130, 130);
    for (stage::Node* child : getChildren()) {
        auto* entry = dynamic_cast<stage::ui::Widget*>(child);
        if (!entry || entry->isEnabled()) {
            continue;
        }
        for (stage::Node* part : entry->getChildren()) {
            // A text's colour is set through its own text colour, other parts through the node
            // colour. Only direct children of the entry are reached.
            if (auto* text = dynamic_cast<stage::ui::Text*>(part)) {
                text->setTextColor({grey.r, grey.g, grey.b, 255});
            } else {
                part->setColor(grey);
            }
        }
    }
}

// Places the menu from the button's corners in host coordinates. These are compared with the
// window size, so the host should share the window's coordinates, and the clamps need a menu no
// larger than the window.
void ExpandedMenu::attachUnder(const stage::Node* button, stage::Node* host) {
    if (!button || !host) {
        return;
    }
    const stage::Size box = button->getContentSize();
    const stage::Vec2 low = host->convertToNodeSpace(button->convertToWorldSpace({0, 0}));
    const stage::Vec2 high =
        host->convertToNodeSpace(button->convertToWorldSpace({box.width, box.height}));
    const stage::Size window = stage::Director::getInstance().getWinSize();
    const stage::Size menu = getContentSize();
    const bool fromRight = (low.x + high.x) / 2 > window.width / 2;
    // The top edge is the fixed one, so scaling the height makes the menu grow downwards.
    setAnchorPoint({fromRight ? 1.0f : 0.0f, 1.0f});
    // In a window 960 wide with a menu of 200, a button from 900 to 950 puts the right edge at 950
    // and the menu from 750 to 950. A button from 10 to 60 puts the left edge at 10.
    const float x = fromRight
                        ? std::clamp(std::max(low.x, high.x), menu.width, window.width)
                        : std::clamp(std::min(low.x, high.x), 0.0f, window.width - menu.width);
    const float y = std::clamp(std::min(low.y, high.y) - ButtonGap, menu.height, window.height);
    setPosition({x, y});
    // With 5 as the host's highest order the menu gets 7 and its layer 6. The search starts at 0,
    // so the menu never goes below 2.
    int top = 0;
    for (const stage::Node* child : host->getChildren()) {
        top = std::max(top, child->getLocalZOrder());
    }
    if (getParent()) {
        removeFromParentAndCleanup(false);
    }
    // Two above the rest: the dim layer takes the order between.
    host->addChild(this, top + 2);
}

// The menu keeps no pointers to nodes in its file; the one it needs is looked up by name in
// onNodeLoaded.
bool ExpandedMenu::assignMember(stage::Ref* /*target*/, std::string_view /*name*/,
                                stage::Node* /*node*/) {
    return false;
}

stage::scenefile::ClickHandler ExpandedMenu::resolveClickSelector(stage::Ref* target,
                                                                  std::string_view selector) {
    if (target != this) {
        return {};
    }
    struct Entry {
        std::string_view selector;
        void (ExpandedMenu::*handler)();
    };
    // Each string must equal the selector in the scene file, spelling included. A new entry needs
    // a row here, or its button gets an empty handler.
    static constexpr Entry entries[] = {
        {"onButtonSettingsPressed", &ExpandedMenu::onButtonSettingsPressed},
        {"onButtonLeaderboardPressed", &ExpandedMenu::onButtonLeaderboardPressed},
        {"onButtonAchivementPressed", &ExpandedMenu::onButtonAchivementPressed},
        {"onButtonMoreGamesPressed", &ExpandedMenu::onButtonMoreGamesPressed},
        {"onButtonFacebookPressed", &ExpandedMenu::onButtonFacebookPressed},
        {"onButtonRatingPressed", &ExpandedMenu::onButtonRatingPressed},
        {"onButtonHelpPressed", &ExpandedMenu::onButtonHelpPressed},
    };
    for (const Entry& entry : entries) {
        if (entry.selector == selector) {
            return parkClickHandler([this, method = entry.handler] { (this->*method)(); });
        }
    }
    return {};
}

} // namespace kartoval
