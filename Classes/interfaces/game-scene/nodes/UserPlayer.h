#pragma once

// The user's seat at the bottom of the table: the hand as a card row, the
// avatar, the play and pass buttons and a few indicators. It turns touches
// into plays and passes: a tap or a drag toggles cards with a click; the
// first touch of a turn to beat completes the selection to the first move
// that holds it; a chop of a Two or a bomb on the table is pre-selected; a
// seat that is back in a round only to chop and cannot passes by itself.
// The buttons are live only while it is this seat's turn, and they go dark
// as soon as a move is sent, so a quick second tap cannot act for the next
// seat. Made from the game scene's file ("UserPlayer", the file
// "game-scene/UserPlayer").

#include "UXUiWidgetLoader.h"
#include "adapter/CardPlayer.h"
#include "engine/core/CardCollection.hpp"
#include "stage/base/Ref.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <memory>
#include <vector>

namespace ux {
class DataHandler;
}
namespace stage {
class Sprite;
class Touch;
} // namespace stage
namespace stage::ui {
class Button;
}
namespace engine::thirteen {
class State;
}

namespace kartoval {

class AvatarSprite;
class CardSprite;
class CardSpriteCollection;
class PointsLabel;

class UserPlayer : public CardPlayer,
                   public stage::ui::Widget,
                   public stage::scenefile::NodeLoadedListener,
                   public stage::scenefile::SelectorResolver,
                   public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "game-scene/UserPlayer";
    static constexpr const char* PointsLabelName = "pointsLabel";
    static constexpr const char* IdleEmotionKey = "myAngryEmotionScheduler";
    static constexpr float IdleSeconds = 120;
    static constexpr float SelectSeconds = 0.1f;
    static constexpr float SelectRise = 15;

    static UserPlayer* create(engine::thirteen::PointMode mode);
    UserPlayer();
    ~UserPlayer() override;
    virtual bool initWithParams(engine::thirteen::PointMode mode);

    void setProfile(const PlayerProfile& profile) override;
    void show() override;
    void hide() override;
    void setMoney(long long chips) override;
    void setDebugEnabled(bool enabled) override;
    void registerEvents() override;
    stage::Vec2 getDealingPosition() const override;
    stage::Node* getEmotionContainer() const override { return emotionContainer_; }
    void showChangedPoints(long long amount, bool gameGoesOn) override;
    void onDealingCardStarted() override;
    void onCardDealt(engine::SizeType seat, const engine::core::Card& card) override;
    void onDealingCardFinished() override;

    void onExit() override;

    void sortCards();
    void onPlayButtonPressed();
    void onPassButtonPressed();
    void setPlayLongStraight(bool value) { playLongStraight_ = value; }
    bool getPlayLongStraight() const { return playLongStraight_; }

    stage::ui::Button* getPlayButton() const { return playButton_; }
    stage::ui::Button* getPassButton() const { return passButton_; }
    CardSpriteCollection* getCardSpriteCollection() const { return cardSpriteCollection_; }
    std::vector<CardSprite*> getSelectedCardSprites() const;
    engine::core::CardCollection getSelectedCardCollection() const;
    AvatarSprite* getAvatarSprite() const { return avatarSprite_; }
    stage::Sprite* getHandSprite() const { return handSprite_; }
    stage::Sprite* getSpecialCombinationIndicator() const { return specialCombinationIndicator_; }
    stage::Sprite* getLuckyStar() const { return luckyStar_; }
    stage::Sprite* getActionIndicator() const { return actionIndicator_.get(); }
    PointsLabel* getPointsLabelTemplate() const { return pointsLabel_; }
    bool isTurnActive() const { return turnActive_; }
    bool isTouchEnabled() const;
    unsigned int getSortOrder() const { return sortOrder_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

private:
    bool isOwn(unsigned int seat) const { return seat == getPlayerIndex(); }
    bool onTouchBegan(stage::Touch* touch);
    void onTouchMoved(stage::Touch* touch);
    int spriteIndexAt(stage::Touch* touch) const;
    void toggleCard(CardSprite* sprite);
    void selectCard(CardSprite* sprite, float duration, float distance);
    void unselectCard(CardSprite* sprite, float duration, float distance);
    void quickSelect();
    void autoSelectSpecialCombination(const engine::core::CardCollection& table);
    void updatePlayingState(bool active, const engine::core::CardCollection& selection);
    void updateActionIndicator(bool active);
    void updateActionButton(unsigned int language);
    void updateCardSpriteCollection(const engine::core::CardCollection& hand);
    void updateSpecialCombinationIndicator(const engine::core::CardCollection& hand);
    void updateSpecialCombinationIndicatorAnimation(const engine::core::CardCollection& hand,
                                                    const engine::core::CardCollection& table);
    void stopSpecialCombinationIndicatorAnimation();
    void blinkSpecialCombinations(const engine::core::CardCollection& hand);
    void updateLuckyStar(bool visible);
    void doEffectWaitingTooLong();
    void stopEffectWaitingTooLong();
    void doEffectAlmostCong();
    // The turn ends on this side as soon as a move is sent.
    void endTurn();
    void commonTail();
    void removePointsLabels();
    void updateStoredMoney();
    void onRefresh(const engine::thirteen::State& state);
    void correctLeftEdge();

    unsigned int sortOrder_ = 0;
    stage::ui::Button* arrangeButton_ = nullptr;
    stage::ui::Button* playButton_ = nullptr;
    stage::ui::Button* passButton_ = nullptr;
    bool playLongStraight_ = false;
    bool turnActive_ = false;
    bool quickSelectArmed_ = false;
    std::vector<bool> touchedFlags_;
    stage::RefPtr<stage::Sprite> actionIndicator_;
    stage::Sprite* specialCombinationIndicator_ = nullptr;
    stage::Sprite* luckyStar_ = nullptr;
    stage::Sprite* handSprite_ = nullptr;
    stage::Node* emotionContainer_ = nullptr;
    PointsLabel* pointsLabel_ = nullptr;
    AvatarSprite* avatarSprite_ = nullptr;
    AvatarSprite* moneyAvatarSprite_ = nullptr;
    CardSpriteCollection* cardSpriteCollection_ = nullptr;
    stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
    std::unique_ptr<ux::DataHandler> dataHandler_;
};

} // namespace kartoval
