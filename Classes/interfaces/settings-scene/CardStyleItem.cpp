/*
 * Builds one card-style shop entry and paints its sample pictures. The scene reader creates the
 * item through a loader that carries the five values given to createNode, then offers its named
 * nodes to assignMember and its click names to resolveClickSelector. Frame names are stored first
 * and applied in onNodeLoaded, because the sprites are not bound before that. A press on the
 * button runs the registered callbacks with the item as their argument.
 */
#include "interfaces/settings-scene/CardStyleItem.h"

#include "UXUiButtonLoader.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "stage/base/Log.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/ui/Button.h"

namespace kartoval {

namespace {

template <typename T, typename Member>
bool bindAs(Member*& member, stage::Node* node, std::string_view name) {
    return bindMember<T>(member, node, name, "CardStyleItem");
}

// Tests the frame cache first, so a missing frame is logged and the sprite keeps the picture it
// had. A sprite the scene file did not bind is skipped silently.
void showFrame(stage::Sprite* sprite, const std::string& frame) {
    if (!sprite) {
        return;
    }
    if (!stage::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) {
        stage::logAt(stage::LogLevel::Error, "CardStyleItem: no sprite frame \"%s\"",
                     frame.c_str());
        return;
    }
    sprite->setSpriteFrame(frame);
}

} // namespace

CardStyleItem* CardStyleItem::create(const std::string& name, const std::string& frontStylePrefix,
                                     const std::string& backFrame1, const std::string& backFrame2,
                                     bool showNoAdBadge) {
    // Two-step creation: a failed init deletes the item here, while a good one is autoreleased, so
    // a caller that wants to keep it must retain it or give it a parent.
    auto* item = new (std::nothrow) CardStyleItem();
    if (item &&
        item->initWithParams(name, frontStylePrefix, backFrame1, backFrame2, showNoAdBadge)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

CardStyleItem* CardStyleItem::createNode(const std::string& name,
                                         const std::string& frontStylePrefix,
                                         const std::string& backFrame1,
                                         const std::string& backFrame2, bool showNoAdBadge) {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    library->registerLoader("Button", ux::UiButtonLoader::loader());
    // The reader makes the item itself, so the values travel inside the loader instead of being
    // set afterwards.
    library->registerLoader(
        "CardStyleItem", SceneFileLoader<CardStyleItem>::loader(name, frontStylePrefix, backFrame1,
                                                                backFrame2, showNoAdBadge));
    registerEngineWidgetLoaders(library);
    return readSceneFileAs<CardStyleItem>(library, SceneFile);
}

bool CardStyleItem::initWithParams(const std::string& name, const std::string& frontStylePrefix,
                                   const std::string& backFrame1, const std::string& backFrame2,
                                   bool showNoAdBadge) {
    // Calls the base init directly, since this class's own init() always returns false; an item
    // therefore cannot be set up without its parameters.
    if (!Widget::init()) {
        return false;
    }
    itemName_ = name;
    // A prefix of "big-icon" gives "big-icon-K-1.png".
    frontFrame_ = frontStylePrefix + "-K-1.png";
    backFrames_[0] = backFrame1;
    backFrames_[1] = backFrame2;
    showNoAdBadge_ = showNoAdBadge;
    return true;
}

void CardStyleItem::addActionCallback(ActionCallback callback) {
    // An empty function is dropped here, as calling one later would throw.
    if (callback) {
        callbacks_.push_back(std::move(callback));
    }
}

void CardStyleItem::onActionButtonPressed() {
    playClickSound();
    // Holds a reference during the loop, so a callback may remove the item from its parent without
    // destroying it halfway.
    const stage::RefPtr<CardStyleItem> keep(this);
    // A callback may add another; that one hears the next press.
    const std::vector<ActionCallback> callbacks = callbacks_;
    for (const ActionCallback& callback : callbacks) {
        callback(this);
    }
}

stage::Sprite* CardStyleItem::getBackCard(unsigned index) const {
    // Only 0 and 1 are valid; an index of 2 or more gives null.
    return index < 2 ? backCards_[index] : nullptr;
}

void CardStyleItem::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    showFrame(frontCard_, frontFrame_);
    showFrame(backCards_[0], backFrames_[0]);
    showFrame(backCards_[1], backFrames_[1]);
    if (noAdSpr_) {
        noAdSpr_->setVisible(showNoAdBadge_);
    }
}

bool CardStyleItem::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    // Names meant for another target are refused, so only this item's own fields are filled.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("frontCard", name)) {
        return bindAs<stage::Sprite>(frontCard_, node, name);
    }
    if (isMemberNamed("backCard1", name)) {
        return bindAs<stage::Sprite>(backCards_[0], node, name);
    }
    if (isMemberNamed("backCard2", name)) {
        return bindAs<stage::Sprite>(backCards_[1], node, name);
    }
    if (isMemberNamed("actionButton", name)) {
        return bindAs<stage::ui::Button>(actionButton_, node, name);
    }
    if (isMemberNamed("noAdSpr", name)) {
        return bindAs<stage::Sprite>(noAdSpr_, node, name);
    }
    return false;
}

stage::scenefile::ClickHandler CardStyleItem::resolveClickSelector(stage::Ref* target,
                                                                   std::string_view selector) {
    if (target != this || selector != "onActionButtonPressed") {
        return {};
    }
    // The lambda calls the virtual method, so a subclass that overrides the press is reached too.
    return parkClickHandler([this] { onActionButtonPressed(); });
}

} // namespace kartoval
