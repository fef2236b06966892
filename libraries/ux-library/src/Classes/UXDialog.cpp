/*
 * Gives a modal window its scale, its container, its callback lists and its answer to a tap
 * outside. Opening and closing are requests here: they go through the manager to the running
 * scene's tree, which calls back the `onDialog...` methods, and each of those runs its own list.
 * `init` must come first, because it makes the action node on which the tree plays the
 * transitions. The scale is set in `init` and again at the end of `show`.
 */
#include "UXDialog.h"

#include "UXDialogManager.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ux::dialog {
namespace {

constexpr float AutoScaleShare = 0.65f;

struct Ratios {
    float width;
    float height;
};

// Window over content along each axis. An axis without length (content not
// sized yet, or a 0 x 0 window) takes the other axis's ratio; with neither
// there is nothing to scale by.
std::optional<Ratios> windowRatios(const stage::Node& dialog) {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    const stage::Size content = dialog.getContentSize();
    auto ratio = [](float windowSide, float contentSide) -> std::optional<float> {
        const float value = windowSide / contentSide;
        // The division comes first, and its result counts only when both sides are positive. The
        // finite check also rejects a content side so small that the quotient overflows.
        if (windowSide > 0 && contentSide > 0 && std::isfinite(value)) {
            return value;
        }
        return std::nullopt;
    };
    const std::optional<float> width = ratio(window.width, content.width);
    const std::optional<float> height = ratio(window.height, content.height);
    if (!width && !height) {
        return std::nullopt;
    }
    // At least one ratio exists here, so the final 0 is never reached. Content of 0 x 500 in a
    // window 2000 high has only the height ratio 4, and the result is 4 for both axes.
    return Ratios{width.value_or(height.value_or(0)), height.value_or(width.value_or(0))};
}

} // namespace

Dialog* Dialog::create() {
    return stage::create<Dialog>();
}

bool Dialog::init() {
    if (!Widget::init()) {
        return false;
    }
    // The transitions act on the dialog but run on this separate node, so the tree can stop them
    // all without stopping other actions of the dialog.
    actionNode_ = stage::Node::create();
    actionNode_->setVisible(false);
    addProtectedChild(actionNode_);
    if (const auto ratios = windowRatios(*this)) {
        // The larger ratio covers the window: with ratios 2 and 4 the scale is 4, and the content
        // overlaps along its width.
        setScale(std::max(ratios->width, ratios->height));
    }
    setActive(false);
    setClickListener([this](stage::Ref*) { onClickedOutside(); });
    return true;
}

void Dialog::ensureContainer() {
    if (getParent()) {
        return;
    }
    stage::Node* container = stage::Node::create();
    container->setContentSize(stage::Director::getInstance().getWinSize());
    container->addChild(this);
}

void Dialog::show(unsigned level) {
    ensureContainer();
    // This is the requested level, kept for a pop that is asked for while the push still waits.
    // The tree replaces it with the real position once the dialog opens.
    dialogLevel_ = level;
    DialogManager::getInstance().pushDialog(this, level);
    // Scaling after the push lets a content size set by a will-show callback count, provided the
    // push could start at once.
    applyShowScale();
}

void Dialog::applyShowScale() {
    const auto ratios = windowRatios(*this);
    if (!ratios) {
        stage::logAt(stage::LogLevel::Warning,
                     "dialog %p has no content size (or the window none): it keeps its scale",
                     static_cast<void*>(this));
        return;
    }
    float widthRatio = ratios->width;
    float heightRatio = ratios->height;
    // Content of 500 x 500 in a window of 1000 x 2000 has the ratios 2 and 4, so the scale becomes
    // 0.65 * 2 = 1.3 and the dialog 650 wide. When both ratios are below 0.65 the scale is left as
    // it was.
    if (autoScale_ && (heightRatio >= AutoScaleShare || widthRatio >= AutoScaleShare)) {
        const float scale = AutoScaleShare * std::min(widthRatio, heightRatio);
        setScale(scale);
        // Both ratios now stand for the scale just set, so a fixed ratio multiplies it: after 1.3,
        // a `fixedRatio_` of 0.5 gives 0.65. Zero or less turns that second step off.
        widthRatio = heightRatio = scale;
    }
    if (fixedRatio_ > 0 && (heightRatio >= fixedRatio_ || widthRatio >= fixedRatio_)) {
        setScale(std::min(widthRatio, heightRatio) * fixedRatio_);
    }
}

void Dialog::hide() {
    DialogManager::getInstance().popDialog(this);
}

stage::Node* Dialog::getContainer() {
    return getParent();
}

const stage::Node* Dialog::getContainer() const {
    return getParent();
}

void Dialog::setActive(bool active) {
    active_ = active;
}

void Dialog::onClickedOutside() {
    // The tree activates the dialog after its showing transitions, so a tap outside during the
    // first opening does nothing.
    if (isActive()) {
        hide();
    }
}

void Dialog::onDialogWillShow() {
    notify(__PRETTY_FUNCTION__, willShowCallbacks_);
}

void Dialog::onDialogDidShow() {
    notify(__PRETTY_FUNCTION__, didShowCallbacks_);
}

void Dialog::onDialogWillHide() {
    notify(__PRETTY_FUNCTION__, willHideCallbacks_);
}

void Dialog::onDialogDidHide() {
    notify(__PRETTY_FUNCTION__, didHideCallbacks_);
}

void Dialog::notify(const char* signature, CallbackList& callbacks) {
    // A developer's trace: on stderr only from the debug level (STAGE_LOG_LEVEL=debug).
    stage::logAt(stage::LogLevel::Debug, "%s: dialog = %p.", signature, static_cast<void*>(this));
    invokeCallbacks(callbacks);
}

Dialog* Dialog::addDialogWillShowCallback(Callback callback, int priority) {
    return appendCallback(willShowCallbacks_, std::move(callback), priority);
}

Dialog* Dialog::addDialogDidShowCallback(Callback callback, int priority) {
    return appendCallback(didShowCallbacks_, std::move(callback), priority);
}

Dialog* Dialog::addDialogWillHideCallback(Callback callback, int priority) {
    return appendCallback(willHideCallbacks_, std::move(callback), priority);
}

Dialog* Dialog::addDialogDidHideCallback(Callback callback, int priority) {
    return appendCallback(didHideCallbacks_, std::move(callback), priority);
}

Dialog* Dialog::appendCallback(CallbackList& callbacks, Callback callback, int priority) {
    // The list is not sorted here; that waits until it is next run.
    callbacks.emplace_back(std::move(callback), priority);
    return this;
}

Dialog* Dialog::addShowingTransition(stage::FiniteTimeAction* transition) {
    showingTransitions_.emplace_back(transition);
    return this;
}

Dialog* Dialog::addHidingTransition(stage::FiniteTimeAction* transition) {
    hidingTransitions_.emplace_back(transition);
    return this;
}

void Dialog::invokeCallbacks(CallbackList& callbacks) {
    // Lower numbers run first, and equal priorities keep the order in which they were added.
    std::stable_sort(callbacks.begin(), callbacks.end(), Compare2nd<>());
    // A copy: a callback may add callbacks to this very list.
    const CallbackList walk = callbacks;
    // A callback may release the last other reference to the dialog, and the callbacks after it
    // still receive it.
    const stage::RefPtr<Dialog> alive(this);
    for (const auto& [callback, priority] : walk) {
        if (callback) {
            callback(this);
        }
    }
}

bool Dialog::hitTest(stage::Vec2 worldPoint) const {
    return !Widget::hitTest(worldPoint);
}

} // namespace ux::dialog
