/*
 * A button whose pictures, title and children live in an inner container, so that a press can zoom
 * all of them together. The child methods are redirected to that container, and the press states
 * choose a picture, set its saturation and scale the container. The zoom runs on a hidden helper
 * node, which lets it be stopped apart from other actions. Each forwarded touch is stored in the
 * button while its handler runs, and the touch callbacks read it from there. Nearly everything
 * relies on buildRenderers having made the container.
 */
#include "UXButton.h"

#include "UXAssert.h"
#include "UXDialogComponent.h"
#include "UXNodeUtils.h"
#include "UXScale9SpriteWithHsv.h"

#include "stage/actions/CompositeActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/events/Event.h"
#include "stage/render/Label.h"

#include <climits>

namespace ux::detail {

namespace {

// The lowest possible order keeps the container behind anything else placed directly on the
// button.
constexpr int ContainerZOrder = INT_MIN;
constexpr int ImageZOrder = -2;
constexpr int ImageTag = -1;

void showImage(Scale9SpriteWithHsv* image, bool visible) {
    if (image) {
        image->setVisible(visible);
    }
}

stage::ui::Widget* makeContainer() {
    stage::ui::Widget* container = stage::ui::Widget::create();
    if (!container) {
        return nullptr;
    }
    container->setSizeFromContent(false);
    container->setSwallowTouches(false);
    // Widgets added to the button have the container as their parent. It has to pass their touches
    // on, or these would stop one level short of the button.
    container->setPropagateTouchEvents(true);
    container->setFocusEnabled(false);
    // Centred on the button, so the zoom grows it about its middle.
    container->setAnchorPoint(stage::Vec2::anchorMiddle());
    container->setPositionType(stage::ui::PositionType::Percent);
    container->setPositionPercent({0.5f, 0.5f});
    // Full percent size makes the container follow the button whenever the button is resized.
    container->setSizeType(stage::ui::SizeType::Percent);
    container->setSizePercent({1, 1});
    return container;
}

} // namespace

ButtonEx* ButtonEx::create() {
    return stage::create<ButtonEx>();
}

ButtonEx* ButtonEx::create(const std::string& normalImage, const std::string& pressedImage,
                           const std::string& disabledImage, stage::ui::TextureKind textureType) {
    ButtonEx* button =
        stage::create<ButtonEx>(normalImage, pressedImage, disabledImage, textureType);
    if (button) {
        // Only this overload turns the nine-slice mode on; the plain create, which clones start
        // from, does not.
        button->setScale9Enabled(true);
    }
    return button;
}

ButtonEx::~ButtonEx() {
    // A zoom under way holds the container; let it go with the button.
    if (actionNode_) {
        actionNode_->stopAllActions();
    }
}

bool ButtonEx::init() {
    // buildRenderers returns without a word when the container or the helper node cannot be made.
    // Checking both here turns that into a failed init, since the child methods use the container
    // without a null check.
    return Button::init() && container_ && actionNode_;
}

// --- parts ---

void ButtonEx::buildRenderers() {
    stage::Label* title = makeTitleLabel();
    // The casts are unchecked and rely on makeImageRenderer returning a Scale9SpriteWithHsv, so a
    // change there must keep to that type.
    auto* normal = static_cast<Scale9SpriteWithHsv*>(makeImageRenderer());
    auto* pressed = static_cast<Scale9SpriteWithHsv*>(makeImageRenderer());
    auto* disabled = static_cast<Scale9SpriteWithHsv*>(makeImageRenderer());
    container_ = makeContainer();
    actionNode_ = stage::Node::create();
    if (!container_ || !actionNode_) {
        return;
    }
    addProtectedChild(container_, ContainerZOrder);
    for (Scale9SpriteWithHsv* image : {normal, pressed, disabled}) {
        if (image) {
            container_->addProtectedChild(image, ImageZOrder, ImageTag);
        }
    }
    if (title) {
        container_->addProtectedChild(title, title->getLocalZOrder());
    }
    // The node draws nothing; it exists to run the zoom actions.
    actionNode_->setVisible(false);
    // A component without callbacks: dialogs leave this node running.
    actionNode_->addComponent(dialog::DialogComponent::create());
    container_->addProtectedChild(actionNode_, actionNode_->getLocalZOrder());
    setRenderers(normal, pressed, disabled, title);
}

stage::Scale9Sprite* ButtonEx::makeImageRenderer() {
    Scale9SpriteWithHsv* image = Scale9SpriteWithHsv::create();
    if (image) {
        image->setRenderingType(stage::Scale9Sprite::RenderingType::Simple);
    }
    return image;
}

Scale9SpriteWithHsv* ButtonEx::getRendererNormal() const {
    // The result is null when there is no such renderer or it has another type, which is why most
    // callers test it first.
    return dynamic_cast<Scale9SpriteWithHsv*>(getNormalRenderer());
}

Scale9SpriteWithHsv* ButtonEx::getRendererClicked() const {
    return dynamic_cast<Scale9SpriteWithHsv*>(getPressedRenderer());
}

Scale9SpriteWithHsv* ButtonEx::getRendererDisabled() const {
    return dynamic_cast<Scale9SpriteWithHsv*>(getDisabledRenderer());
}

// --- appearance ---

void ButtonEx::setSaturation(float saturation) {
    if (saturation == saturation_) {
        return;
    }
    // The value is stored before any picture is touched, because showNormalState and
    // showPressedState apply it again when the button leaves the disabled state.
    saturation_ = saturation;
    // A disabled button keeps its grey normal picture until it is enabled.
    if (isBright()) {
        if (Scale9SpriteWithHsv* normal = getRendererNormal()) {
            normal->setSaturation(saturation);
        }
    }
    if (Scale9SpriteWithHsv* pressed = getRendererClicked()) {
        pressed->setSaturation(saturation);
    }
}

void ButtonEx::setBrightness(float brightness) {
    if (brightness == brightness_) {
        return;
    }
    brightness_ = brightness;
    for (Scale9SpriteWithHsv* image : {getRendererNormal(), getRendererClicked()}) {
        if (image) {
            image->setBrightness(brightness);
        }
    }
}

// Changes the pressed picture alone and leaves brightness_ as it was. The special value lasts
// until setBrightness is called with a different number; a call with the stored number returns
// early and does not reset it.
void ButtonEx::pressedStateBrightness(float brightness) {
    if (Scale9SpriteWithHsv* pressed = getRendererClicked()) {
        pressed->setBrightness(brightness);
    }
}

// --- press states ---

void ButtonEx::hideImages() {
    showImage(getRendererNormal(), false);
    showImage(getRendererClicked(), false);
    showImage(getRendererDisabled(), false);
}

void ButtonEx::showNormalState() {
    hideImages();
    if (hasNormalTexture()) {
        showImage(getRendererNormal(), true);
        // showDisabledState may have set this picture to grey, so the stored saturation is put
        // back each time it is shown as normal.
        getRendererNormal()->setSaturation(saturation_);
    }
    zoomContainer(1);
}

void ButtonEx::showPressedState() {
    hideImages();
    if (hasPressedTexture()) {
        showImage(getRendererClicked(), true);
    } else if (hasNormalTexture()) {
        // Without a pressed picture the normal one stays in view, and the zoom alone marks the
        // press.
        showImage(getRendererNormal(), true);
        getRendererNormal()->setSaturation(saturation_);
    }
    // The zoom scale is an addition to full size: 0.1 brings the container to 1.1.
    zoomContainer(1 + getZoomScale());
}

void ButtonEx::showDisabledState() {
    hideImages();
    if (hasDisabledTexture()) {
        showImage(getRendererDisabled(), true);
    } else if (hasNormalTexture()) {
        showImage(getRendererNormal(), true);
        // Without a disabled picture, the normal one drained of colour stands in for it.
        // saturation_ keeps its value for the way back.
        getRendererNormal()->setSaturation(0);
    }
    if (actionNode_) {
        // A zoom still under way would go on changing the scale after the reset below, so it is
        // stopped first. The disabled state returns to full size at once, even when the pressed
        // action is on.
        actionNode_->stopAllActions();
    }
    if (container_) {
        container_->setScale(1);
    }
}

// Reaches `scale` animated when the pressed action is on, at once otherwise.
void ButtonEx::zoomContainer(float scale) {
    if (!actionNode_ || !container_) {
        return;
    }
    // An earlier zoom has to end first, or two actions would pull the container towards different
    // scales after a quick press and release.
    actionNode_->stopAllActions();
    if (!isPressedActionEnabled()) {
        container_->setScale(scale);
        return;
    }
    // The action runs on the helper node but scales the container. Stopping the helper's actions
    // therefore leaves alone whatever other code runs on the container.
    actionNode_->runAction(stage::TargetedAction::create(
        container_, stage::ScaleTo::create(zoomingDuration_, scale)));
}

void ButtonEx::refreshRenderers() {
    // The adapt flags are read here before the base class refresh has its turn.
    updateTexture();
    Button::refreshRenderers();
}

void ButtonEx::updateTexture() {
    // At most one branch can apply: the first two need a bright button with different styles, the
    // third one that is not bright. The check at the end logs a breach of this.
    int handled = 0;
    const stage::ui::BrightStyle style = getBrightStyle();
    if (normalAdaptPending_ && isBright() && style == stage::ui::BrightStyle::Normal) {
        showNormalState();
        ++handled;
    }
    if (pressedAdaptPending_ && isBright() && style == stage::ui::BrightStyle::Highlight) {
        showPressedState();
        ++handled;
    }
    if (disabledAdaptPending_ && !isBright()) {
        showDisabledState();
        ++handled;
    }
    UX_ASSERT(handled <= 1);
}

// --- children ---

void ButtonEx::addChild(stage::Node* child) {
    // Children go into the container so that they zoom with the pictures. The lookup, removal and
    // ordering methods below must use the same container, or they would miss what was added here.
    container_->addChild(child);
}

void ButtonEx::addChild(stage::Node* child, int localZOrder) {
    container_->addChild(child, localZOrder);
}

void ButtonEx::addChild(stage::Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}

void ButtonEx::addChild(stage::Node* child, int localZOrder, const std::string& name) {
    container_->addChild(child, localZOrder, name);
}

stage::Node* ButtonEx::getChildByTag(int tag) const {
    return container_->getChildByTag(tag);
}

stage::Node* ButtonEx::getChildByName(std::string_view name) const {
    return container_->getChildByName(name);
}

const std::vector<stage::Node*>& ButtonEx::getChildren() const {
    return container_->getChildren();
}

size_t ButtonEx::getChildrenCount() const {
    return container_->getChildrenCount();
}

void ButtonEx::removeChild(stage::Node* child, bool cleanup) {
    container_->removeChild(child, cleanup);
}

void ButtonEx::removeAllChildrenWithCleanup(bool cleanup) {
    container_->removeAllChildrenWithCleanup(cleanup);
}

void ButtonEx::sortAllChildren() {
    container_->sortAllChildren();
}

void ButtonEx::reorderChild(stage::Node* child, int localZOrder) {
    // The container is the button's own child, so its order is changed in the base class; passed
    // on, it would be asked to reorder itself among its own children.
    if (child == container_) {
        Button::reorderChild(child, localZOrder);
    } else {
        container_->reorderChild(child, localZOrder);
    }
}

void ButtonEx::setCascadeColorEnabled(bool enabled) {
    Button::setCascadeColorEnabled(enabled);
    // The container stands between the button and its pictures, so a cascade set on the button
    // alone would end there.
    container_->setCascadeColorEnabled(enabled);
}

void ButtonEx::setCascadeOpacityEnabled(bool enabled) {
    Button::setCascadeOpacityEnabled(enabled);
    container_->setCascadeOpacityEnabled(enabled);
}

bool ButtonEx::hitTest(stage::Vec2 worldPoint) const {
    // The node that is zoomed is also the one asked whether it was hit.
    return container_->hitTest(worldPoint);
}

// --- touches ---

template <typename Handler>
auto ButtonEx::forwardTouch(stage::Touch* touch, stage::Event* event, Handler&& handler) {
    // A touch handler must not run inside another.
    UX_ASSERT(currentTouch_ == nullptr);
    UX_ASSERT(currentEvent_ == nullptr);
    // A handler may remove the button from its parent. This reference keeps it alive until the two
    // pointers are cleared: locals are destroyed in reverse order, so clear goes before keep.
    const stage::RefPtr<ButtonEx> keep = make_ref_guard(this);
    currentTouch_ = touch;
    currentEvent_ = event;
    // Clearing in a destructor covers every way out of the handler and lets one template serve
    // handlers that return bool and those that return nothing.
    struct Clear {
        ButtonEx& button;
        ~Clear() {
            button.currentTouch_ = nullptr;
            button.currentEvent_ = nullptr;
        }
    } clear{*this};
    return handler();
}

bool ButtonEx::onTouchBegan(stage::Touch* touch, stage::Event* event) {
    return forwardTouch(touch, event, [&] { return Button::onTouchBegan(touch, event); });
}

void ButtonEx::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    // A move event without movement is dropped here, so the moved callback does not hear a finger
    // that rests.
    if (touch->getDelta() == stage::Vec2::zero()) {
        return;
    }
    forwardTouch(touch, event, [&] { Button::onTouchMoved(touch, event); });
}

void ButtonEx::onTouchEnded(stage::Touch* touch, stage::Event* event) {
    forwardTouch(touch, event, [&] { Button::onTouchEnded(touch, event); });
}

// The three setters below share the widget's single touch listener, so the last call wins: setting
// a began callback and then an ended one leaves only the ended one.
void ButtonEx::setTouchCallback(stage::ui::TouchEventType type, TouchCallback callback) {
    // The touch is read from the sender, never from a captured button: a
    // clone copies the listener, and it must hear its own touches, not those
    // of the button it was copied from (which may be gone by then).
    setTouchListener([type, callback = std::move(callback)](stage::Ref* sender,
                                                            stage::ui::TouchEventType happened) {
        auto* button = dynamic_cast<ButtonEx*>(sender);
        if (happened == type && callback && button) {
            // Both pointers are set only while forwardTouch runs, so a callback must not keep
            // them, and it gets nulls if the listener is called from elsewhere.
            callback(button->currentTouch_, button->currentEvent_);
        }
    });
}

void ButtonEx::setTouchBeganCallback(TouchCallback callback) {
    setTouchCallback(stage::ui::TouchEventType::Began, std::move(callback));
}

void ButtonEx::setTouchMovedCallback(TouchCallback callback) {
    setTouchCallback(stage::ui::TouchEventType::Moved, std::move(callback));
}

void ButtonEx::setTouchEndedCallback(TouchCallback callback) {
    setTouchCallback(stage::ui::TouchEventType::Ended, std::move(callback));
}

const ButtonEx::HitTester& ButtonEx::getDefaultHitTester() {
    // The tester is built once and shared, so the returned reference stays valid. It measures in
    // the node's own space with the edges included: for a node of 100 x 50, (100, 50) is a hit and
    // (101, 50) is not.
    static const HitTester tester = [](stage::Touch* touch, stage::Node* node) {
        const stage::Vec2 point = node->convertToNodeSpace(touch->getLocation());
        const stage::Size size = node->getContentSize();
        return point.x >= 0 && point.x <= size.width && point.y >= 0 && point.y <= size.height;
    };
    return tester;
}

// --- cloning ---

stage::ui::Widget* ButtonEx::makeCloneInstance() const {
    return ButtonEx::create();
}

void ButtonEx::copyClassProperties(const stage::ui::Widget* source) {
    // A source of another class copies nothing, not even the properties that Button would take
    // over.
    const auto* button = dynamic_cast<const ButtonEx*>(source);
    if (!button) {
        return;
    }
    Button::copyClassProperties(source);
    zoomingDuration_ = button->zoomingDuration_;
}

} // namespace ux::detail
