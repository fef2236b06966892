#pragma once

// A seat's portrait at the table: the profile's picture, the player's name
// as a text key (so it follows the interface language), optionally the
// seat's chips on a panel that fits the text, and the border that marks
// the seat whose turn it is. Tapping it shows the angry emotion over it.
// Made only from scene files ("AvatarSprite", the file
// "game-scene/AvatarSprite"); the custom property "has_money" turns the
// chips on.

#include "UXNodeV3Loader.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/OwnerHooks.h"

#include <limits>
#include <string>

namespace stage {
class Scale9Sprite;
class Sprite;
} // namespace stage
namespace stage::ui {
class Text;
class Widget;
} // namespace stage::ui

namespace kartoval {

class MultilingualLabel;
class PlayerProfile;

class AvatarSprite : public stage::Node,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::SelectorResolver,
                     public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::NodeV3Loader;
    static constexpr const char* SceneFile = "game-scene/AvatarSprite";
    static constexpr float EmotionSeconds = 3;

    static AvatarSprite* create();

    void setProfile(const PlayerProfile& profile);
    // Only an avatar with "has_money" shows chips; others ignore it.
    void setMoney(long long amount);
    void showBorder();
    void hideBorder();
    bool isBorderShown() const;
    void onAvatarButtonPressed();

    bool hasMoney() const { return hasMoney_; }
    stage::Sprite* getPicture() const { return avatarSprite_; }
    MultilingualLabel* getNameLabel() const { return nameLabel_; }
    stage::ui::Text* getMoneyLabel() const { return moneyLabel_; }
    stage::ui::Widget* getMoneyLayer() const { return moneyLayer_; }
    stage::Node* getEmotionNode() const { return emotionNode_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    bool assignCustomProperty(stage::Ref* target, std::string_view name,
                              const stage::Value& value) override;

private:
    stage::Sprite* avatarSprite_ = nullptr;
    MultilingualLabel* nameLabel_ = nullptr;
    stage::Scale9Sprite* borderSprite_ = nullptr;
    stage::ui::Text* moneyLabel_ = nullptr;
    stage::ui::Widget* moneyLayer_ = nullptr;
    stage::Node* emotionNode_ = nullptr;
    bool hasMoney_ = false;
};

} // namespace kartoval
