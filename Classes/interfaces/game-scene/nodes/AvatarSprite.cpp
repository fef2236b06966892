/*
 * Shows one seat's picture, name, optional chips and turn border through child nodes that the
 * scene file supplies. During loading, assignMember stores those nodes and assignCustomProperty
 * the chips switch; onNodeLoaded relies on them to blank the chips text and hide the border. The
 * later setters test their pointers first, so a layout may leave these nodes out. A tap goes
 * through resolveClickSelector to onAvatarButtonPressed.
 */
#include "interfaces/game-scene/nodes/AvatarSprite.h"

#include "UXNodeUtils.h"
#include "UXUiWidgetCallback.h"
#include "adapter/PlayerProfile.h"
#include "common/BindMember.h"
#include "common/Money.h"
#include "common/MultilingualLabel.h"
#include "common/Emotion.h"
#include "common/EmotionUtils.h"
#include "stage/base/Value.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Text.h"

namespace kartoval {

namespace {
constexpr const char* ClassName = "AvatarSprite";
constexpr const char* OwnNameKey = "player_name_me";
} // namespace

AvatarSprite* AvatarSprite::create() {
    return stage::create<AvatarSprite>();
}

// Either avatar may be null. The one that fits the mode is shown, the other hidden, and the
// fitting one returned. In CountCard mode without a `withMoney` avatar the result is null although
// `plain` exists, so callers must test it.
AvatarSprite* AvatarSprite::chooseForMode(AvatarSprite* plain, AvatarSprite* withMoney,
                                          engine::thirteen::PointMode mode) {
    using engine::thirteen::PointMode;
    if (plain) {
        plain->setVisible(mode == PointMode::Score);
    }
    if (withMoney) {
        withMoney->setVisible(mode == PointMode::CountCard);
    }
    return mode == PointMode::CountCard ? withMoney : plain;
}

void AvatarSprite::setProfile(const PlayerProfile& profile) {
    if (avatarSprite_) {
        avatarSprite_->setSpriteFrame(profile.getSpriteFrameName());
    }
    if (nameLabel_) {
        // Both branches yield a text key, not the text itself; an empty name falls back to the
        // fixed key.
        nameLabel_->setKey(profile.getName().empty() ? std::string(OwnNameKey)
                                                     : getMultilingualNameKey(profile));
        nameLabel_->setVisible(true);
    }
}

void AvatarSprite::setMoney(long long amount) {
    if (!hasMoney_) {
        return;
    }
    if (moneyLabel_) {
        moneyLabel_->setString(formatBalance(amount));
    }
    // Has to come after setString, because the panel is measured around the new text.
    if (moneyLayer_) {
        // Measured from zero, so the panel shrinks as well as grows.
        moneyLayer_->setContentSize(stage::Size());
        moneyLayer_->setContentSize(
            ux::getCascadeContentSize(moneyLayer_, std::numeric_limits<unsigned>::max()).size);
    }
}

void AvatarSprite::showBorder() {
    if (borderSprite_) {
        borderSprite_->setVisible(true);
    }
}

void AvatarSprite::hideBorder() {
    if (borderSprite_) {
        borderSprite_->setVisible(false);
    }
}

bool AvatarSprite::isBorderShown() const {
    return borderSprite_ && borderSprite_->isVisible();
}

void AvatarSprite::onAvatarButtonPressed() {
    EmotionUtils::showEmotionSprite(*emotions::Angry, emotionNode_, stage::Vec2(),
                                    EmotionSeconds);
}

void AvatarSprite::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (moneyLabel_) {
        moneyLabel_->setString("");
    }
    hideBorder();
}

stage::scenefile::ClickHandler AvatarSprite::resolveClickSelector(stage::Ref* /*target*/,
                                                                  std::string_view selector) {
    if (selector != "onAvatarButtonPressed") {
        return {};
    }
    // The real handler is handed over through the callback singleton, and the function returned
    // below is only a placeholder that tells the loader the selector was resolved. The lambda
    // holds a bare `this`, so it must not be called after the avatar is gone.
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [this](stage::Ref*) { onAvatarButtonPressed(); });
    return &ux::detail::DummyRef::dummyFunction;
}

// Names are matched only when the avatar itself is the target; false reports that the member was
// not taken here.
bool AvatarSprite::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("avatarSprite_", name)) {
        return bindMember<stage::Sprite>(avatarSprite_, node, ClassName, name);
    }
    if (isMemberNamed("nameLabel_", name)) {
        return bindMember<MultilingualLabel>(nameLabel_, node, ClassName, name);
    }
    if (isMemberNamed("borderSprite_", name)) {
        return bindMember<stage::Scale9Sprite>(borderSprite_, node, ClassName, name);
    }
    if (isMemberNamed("moneyLabel_", name)) {
        return bindMember<stage::ui::Text>(moneyLabel_, node, ClassName, name);
    }
    if (isMemberNamed("moneyLayer_", name)) {
        return bindMember<stage::ui::Widget>(moneyLayer_, node, ClassName, name);
    }
    if (isMemberNamed("emotionNode_", name)) {
        return bindMember<stage::Node>(emotionNode_, node, ClassName, name);
    }
    return false;
}

bool AvatarSprite::assignCustomProperty(stage::Ref* target, std::string_view name,
                                        const stage::Value& value) {
    // Without this property hasMoney_ stays false, and setMoney then returns before touching label
    // or panel.
    if (target != this || name != "has_money") {
        return false;
    }
    hasMoney_ = value.asBool();
    return true;
}

} // namespace kartoval
