/*
 * Builds a sliding panel of promotion buttons and keeps its dim layer and touch listener in step
 * with whether it is open. The scene file supplies the tab and the scroll view through
 * `assignMember`; `onNodeLoaded` then adds the moving light and fills the list. A press on the tab
 * and a touch caught by the listener both end in `onActiveButtonPressed`, which starts a slide.
 * The state in `opened_` changes only in `onSlideEnded`, so until a slide is over the dim layer
 * and the listener keep their former setting.
 */
#include "interfaces/home-scene/layer/CrossPromotionLayer.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXGenericLoader.h"
#include "UXUiWidgetCallback.h"
#include "common/BindMember.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "interfaces/home-scene/layer/PromotionButton.h"
#include "services/ServiceLocator.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Director.h"
#include "stage/ui/ScrollView.h"

#include <algorithm>

namespace kartoval {

namespace {

struct PromotedTitle {
    const char* titleKey;
    const char* iconFrame;
    CrossPromotion promotion;
};

// In the panel's order.
constexpr PromotedTitle promotedTitles[] = {
    {"promote_title_quilmor", "promote-quilmor.png", CrossPromotion::Quilmor},
    {"promote_title_zorin", "promote-zorin.png", CrossPromotion::Zorin},
    {"promote_title_brex", "promote-brex.png", CrossPromotion::Brex},
    {"promote_title_yulpet", "promote-yulpet.png", CrossPromotion::Yulpet},
};

constexpr const char* ScreenName = "CrossPromotion layer";
// The panel's name on every resume and in its button events.
constexpr const char* PanelName = "Cross promotion layer";
constexpr float ElasticPeriod = 0.3f;
// The light is cut off this far above the tab's bottom edge.
constexpr float LightBottomMargin = 3;

} // namespace

// The library must know all the node classes used in the scene file before the read, so each
// registration comes ahead of `readSceneFileAs`.
CrossPromotionLayer* CrossPromotionLayer::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    library->registerLoader("CrossPromotionLayer",
                            ux::GenericLoader<CrossPromotionLayer, ux::UiWidgetLoader>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("UIScrollView",
                            ux::GenericLoader<stage::ui::ScrollView, ux::UiWidgetLoader>::loader());
    return readSceneFileAs<CrossPromotionLayer>(library, SceneFile);
}

CrossPromotionLayer* CrossPromotionLayer::create() {
    return stage::create<CrossPromotionLayer>();
}

bool CrossPromotionLayer::init() {
    if (!Widget::init()) {
        return false;
    }
    // The layer has no parent yet; the counted reference alone keeps it alive until
    // `placeDimLayer` adds it, and again after each exit.
    dimLayer_ = stage::ColorLayer::create({0, 0, 0, DimOpacity});
    dimLayer_->setVisible(opened_);
    // Made once: it follows the panel's life, paused while the panel is off
    // the stage.
    touchListener_ = stage::EventListenerTouchOneByOne::create();
    // Swallowing keeps a touch taken here from also reaching what lies below the open panel. That
    // is why the listener must be disabled while the panel is closed, or the home scene would get
    // no touches.
    touchListener_->setSwallowTouches(true);
    touchListener_->setEnabled(opened_);
    touchListener_->onTouchBegan = [](stage::Touch*, stage::Event*) {
        return true;
    };
    // The same toggle as the tab's. As the listener is enabled only while the panel is open, it
    // works here as a close.
    touchListener_->onTouchEnded = [this](stage::Touch*, stage::Event*) {
        onActiveButtonPressed();
    };
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    return true;
}

void CrossPromotionLayer::onEnter() {
    // The flag covers just the base call, so a `resume` made from inside it is not tracked a
    // second time under the other name.
    entering_ = true;
    Widget::onEnter();
    entering_ = false;
    trackScreen(ScreenName);
    placeDimLayer();
}

// The dim layer covers the window behind the panel, in whatever parent the
// panel has now.
void CrossPromotionLayer::placeDimLayer() {
    stage::Node* parent = getParent();
    // Nothing to do when the layer already hangs in the right parent; after a move to another
    // parent it is taken out of the old one first, as a node can have only one.
    if (!parent || dimLayer_->getParent() == parent) {
        return;
    }
    dimLayer_->removeFromParent();
    const stage::Size window = stage::Director::getInstance().getWinSize();
    dimLayer_->setContentSize(window);
    // The window's origin is converted to the parent's coordinates, so the layer still starts at
    // the window's corner when the parent is offset.
    dimLayer_->setPosition(parent->convertToNodeSpace({0, 0}));
    parent->addChild(dimLayer_.get(), getLocalZOrder() - 1);
}

void CrossPromotionLayer::onExit() {
    Widget::onExit();
    dimLayer_->removeFromParent();
}

void CrossPromotionLayer::resume() {
    Widget::resume();
    if (!entering_) {
        trackScreen(PanelName);
    }
}

void CrossPromotionLayer::onActiveButtonPressed() {
    // The sound and the analytics event come before the check below, so a press during a slide is
    // heard and counted but moves nothing.
    playClickSound();
    ServiceLocator::getAnalytics()->trackEvent(PanelName, "Action button", "", -1.0f);
    // `opened_` still holds the old value during a slide, so a second press would aim at the same
    // target and flip the state twice. Any action run on the panel itself blocks the toggle in the
    // same way.
    if (getNumberOfRunningActions() > 0) {
        return;
    }
    const float windowWidth = stage::Director::getInstance().getWinSize().width;
    // The target is the left edge. With a window 800 wide and a panel 300 wide, opening slides to
    // 500 and closing to 800.
    const float x = opened_ ? windowWidth : windowWidth - getContentSize().width;
    auto* slide = stage::EaseElasticInOut::create(
        stage::MoveTo::create(SlideSeconds, {x, getPosition().y}), ElasticPeriod);
    // The state change is chained behind the slide, so it happens once the panel has arrived.
    runAction(stage::Sequence::createWithTwoActions(
        slide, stage::CallFunc::create([this] { onSlideEnded(); })));
}

void CrossPromotionLayer::onSlideEnded() {
    opened_ = !opened_;
    dimLayer_->setVisible(opened_);
    touchListener_->setEnabled(opened_);
}

void CrossPromotionLayer::onNodeLoaded(stage::Node* /*node*/,
                                       stage::scenefile::NodeLoader* /*loader*/) {
    // Both steps use members bound from the scene file, and each returns early when its own is
    // null.
    prepareActiveButton();
    setupButtons();
}

void CrossPromotionLayer::prepareActiveButton() {
    if (!activeButton_) {
        return;
    }
    const stage::Size tab = activeButton_->getContentSize();
    const stage::Vec2 start{-tab.width, tab.height / 2};
    light_ = stage::Sprite::createWithSpriteFrameName("light.png");
    // Without the sprite frame the tab stays usable and merely has no light.
    if (!light_) {
        return;
    }
    light_->setPosition(start);
    light_->setBlendFunc(stage::BlendFunc::additive());
    light_->setRotation(25);
    light_->setOpacity(210);
    stage::FiniteTimeAction* sweep = stage::MoveTo::create(SweepSeconds, {tab.width, 0});
    stage::FiniteTimeAction* pause = stage::DelayTime::create(SweepPauseSeconds);
    // A move of zero length puts the light back at its start, so each round begins left of the
    // tab, out of sight: 1.5 s of sweep, then 2 s of rest beyond the right edge.
    stage::FiniteTimeAction* back = stage::MoveTo::create(0, start);
    light_->runAction(stage::RepeatForever::create(stage::Sequence::create({sweep, pause, back})));
    // The stencil limits the light to the tab's rectangle, from 3 above the bottom to the top;
    // without it the sprite would be seen crossing the space on both sides.
    auto* stencil = stage::DrawNode::create(2);
    stencil->drawSolidRect({0, LightBottomMargin}, {tab.width, tab.height}, {1, 1, 1, 1});
    auto* clipping = stage::ClippingNode::create(stencil);
    clipping->setNormalizedPosition({0, 0});
    clipping->setAnchorPoint({0.5f, 0.5f});
    clipping->addChild(light_);
    activeButton_->addChild(clipping);
}

void CrossPromotionLayer::setupButtons() {
    std::vector<stage::Node*> items;
    for (const PromotedTitle& title : promotedTitles) {
        // A title whose button cannot be made is left out, and the remaining ones close the gap.
        if (auto* button =
                PromotionButton::createNode(title.titleKey, title.iconFrame, title.promotion)) {
            items.push_back(button);
        }
    }
    updateItemList(items);
}

void CrossPromotionLayer::updateItemList(const std::vector<stage::Node*>& items) {
    if (!itemContainerWidget_) {
        return;
    }
    // The list is replaced, not extended, and an empty one leaves the view cleared.
    itemContainerWidget_->removeAllChildren();
    if (items.empty()) {
        return;
    }
    // The first item's size sets the spacing for all, so the items are expected to be equally
    // large.
    const stage::Size item = items.front()->getContentSize();
    const stage::Size view = itemContainerWidget_->getContentSize();
    // Rounds up, so an odd item gets a row of its own: 3 or 4 items make 2 rows.
    const size_t rows = (items.size() + 1) / 2;
    // Rows 1.5 items apart from the bottom; the container is as wide as the
    // view and as tall as the rows, at least the view's height, with the
    // rows hanging from its top.
    const float rowsHeight = (1.5f * static_cast<float>(rows) - 0.5f) * item.height;
    const float height = std::max(rowsHeight, view.height);
    itemContainerWidget_->setInnerContainerSize({view.width, height});
    const float top = height - rowsHeight;
    unsigned row = 0;
    // Goes from the last item to the first, because rows are counted from the bottom. With four
    // items 100 high in a view 400 high, the rows take 250 and `top` is 150: items 3 and 2 lie at
    // y 200, items 1 and 0 at y 350. The test comes before the decrement, so the unsigned index
    // stops cleanly at 0.
    for (size_t index = items.size(); index-- > 0;) {
        const float y = top + (1.5f * static_cast<float>(row) + 0.5f) * item.height;
        const bool even = index % 2 == 0;
        items[index]->setPosition({(even ? 0.75f : 0.25f) * view.width, y});
        itemContainerWidget_->addChild(items[index]);
        // The even item is the last one handled in its row, whether or not it has a partner on the
        // left, so the row advances here.
        if (even) {
            ++row;
        }
    }
    itemContainerWidget_->setBounceEnabled(true);
    itemContainerWidget_->setDirection(stage::ui::ScrollView::Direction::Vertical);
    itemContainerWidget_->setScrollBarPositionFromCorner({5, 10});
}

bool CrossPromotionLayer::assignMember(stage::Ref* target, std::string_view name,
                                       stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("activeButton_", name)) {
        return bindMember<stage::ui::Button>(activeButton_, node, "CrossPromotionLayer", name);
    }
    if (isMemberNamed("itemContainerWidget_", name)) {
        return bindMember<stage::ui::ScrollView>(itemContainerWidget_, node, "CrossPromotionLayer",
                                                 name);
    }
    if (isMemberNamed("arrow_", name)) {
        return bindMember<stage::Sprite>(arrow_, node, "CrossPromotionLayer", name);
    }
    return false;
}

stage::scenefile::ClickHandler
CrossPromotionLayer::resolveClickSelector(stage::Ref* /*target*/, std::string_view selector) {
    if (selector != "onActiveButtonPressed") {
        return {};
    }
    // The lambda with the panel is left with the shared callback object, and what the reader gets
    // back is a fixed function that carries no state of its own.
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this](stage::Ref*) { onActiveButtonPressed(); });
    return &ux::detail::DummyRef::dummyFunction;
}

stage::ui::ControlHandler
CrossPromotionLayer::resolveControlSelector(stage::Ref* /*target*/, std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
