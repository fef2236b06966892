#pragma once

// A seat as the other players see it: the avatar (with chips in count-card
// mode), a face-down pile with the number of cards left, the pass mark, the
// turn border, floating points, the finishing picture and, once the seat is
// out or the game is over, its cards laid face up. Seats 1 to 3 play
// themselves: on their turn they ask the controller to think, and the move
// comes back as events. The seat-0 node stands behind the user's seat; while
// the user plays seat 0 it is hidden and keeps only its finish listener.
// Made from "game-scene/BottomPlayer", "RightPlayer", "TopPlayer" and
// "LeftPlayer" (seats 0 to 3).

#include "UXUiWidgetLoader.h"
#include "adapter/CardPlayer.h"
#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/InstantWin.hpp"
#include "engine/thirteen/PlayerRanking.hpp"
#include "interfaces/game-scene/nodes/SeatPointsLabels.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <memory>
#include <string>

namespace ux {
class DataHandler;
}
namespace engine::thirteen {
class State;
}
namespace stage {
class Sprite;
}
namespace stage::ui {
class Text;
}

namespace kartoval {

class AvatarSprite;
class CardSpriteCollection;
class FinishingAnimation;
class PointsLabel;
enum class CardState : int;

class AiPlayer : public CardPlayer,
                 public stage::ui::Widget,
                 public stage::scenefile::NodeLoadedListener,
                 public stage::scenefile::SelectorResolver,
                 public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* PointsLabelName = ChangedPointsLabelName;

    static AiPlayer* create(unsigned int seat, engine::thirteen::PointMode mode);
    // The scene file of a seat's layout.
    static const char* sceneFileOf(unsigned int seat);
    AiPlayer();
    ~AiPlayer() override;
    virtual bool initWithParams(unsigned int seat, engine::thirteen::PointMode mode);

    void setProfile(const PlayerProfile& profile) override;
    void show() override;
    void hide() override;
    void setMoney(long long chips) override;
    void setDebugEnabled(bool enabled) override;
    void registerEvents() override;
    void unregisterEvents() override;
    stage::Vec2 getDealingPosition() const override;
    stage::Node* getEmotionContainer() const override { return emotionContainer_; }
    void showChangedPoints(long long points, bool fade) override;

    // The play area's dealing calls.
    void onDealingCardStarted() override;
    void onCardDealt(engine::SizeType seat, const engine::core::Card& card) override;
    void onDealingCardFinished() override;

    // Listens for the seat's finish (once, however often it is asked): what
    // the hidden seat-0 node keeps while the user plays the seat.
    void registerFinishListener();
    // Forgets the frozen look of the last game: a new deal, whichever node
    // plays the seat.
    void resetFrozenState();

    void onEnter() override;
    void onExit() override;

    // The count (and the debug list) of the cards left, the pile untouched:
    // what the seat-0 node shows when it takes the seat back from the user.
    void updateCounterLabel(const engine::core::CardCollection& hand);

    bool isFrozen() const { return frozen_; }
    AvatarSprite* getAvatarSprite() const { return avatarSprite_; }
    stage::Sprite* getCardSprite() const { return cardSprite_; }
    stage::Sprite* getHandSprite() const { return handSprite_; }
    stage::ui::Text* getCounterLabel() const { return counterLabel_; }
    // The hand in words, shown only while the developer display is on.
    stage::ui::Text* getInfoLabel() const { return infoLabel_; }
    stage::Sprite* getCounterBackground() const { return counterBackground_; }
    CardSpriteCollection* getCardSpriteCollection() const { return cardSpriteCollection_; }
    FinishingAnimation* getFinishingAnimation() const { return finishingAnimation_; }
    PointsLabel* getPointsLabelTemplate() const { return pointsLabel_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

private:
    bool isOwn(unsigned int seat) const { return seat == getPlayerIndex(); }
    void updateCardSprite();
    void updateCounterBackground(unsigned int backStyle);
    void updateCounter(const engine::core::CardCollection& hand);
    void updateCardSpriteCollection(const engine::core::CardCollection& hand);
    void setCardsState(CardState state);
    void updatePassingState(bool passed);
    void updateTurnState(bool active);
    void updateRemainingCards(bool shown);
    void updateStoredMoney();
    void removePointsLabels();
    void finished(unsigned int seat, engine::thirteen::PlayerRanking ranking,
                  engine::thirteen::InstantWin instantWin, const engine::core::CardCollection& hand);
    void updateRankingState(engine::thirteen::PlayerRanking ranking,
                            engine::thirteen::InstantWin instantWin,
                            const engine::core::CardCollection& hand);
    void highlightSpecialCombinations(const engine::core::CardCollection& hand);
    void highlightInstantWinCombination(const engine::core::CardCollection& hand);
    // Lays the hand out with `special` first and selects exactly those cards.
    void highlightCards(const engine::core::CardCollection& special);
    void onRefresh(const engine::thirteen::State& state);
    void onStoredValueWritten(unsigned int id, const std::string& value);

    stage::ui::Text* infoLabel_ = nullptr;
    std::string handDescription_; // what infoLabel_ shows once it is shown
    stage::ui::Text* counterLabel_ = nullptr;
    stage::Sprite* counterBackground_ = nullptr;
    stage::Sprite* handSprite_ = nullptr;
    CardSpriteCollection* cardSpriteCollection_ = nullptr;
    FinishingAnimation* finishingAnimation_ = nullptr;
    stage::Sprite* cardSprite_ = nullptr;
    AvatarSprite* avatarSprite_ = nullptr;
    AvatarSprite* moneyAvatarSprite_ = nullptr;
    PointsLabel* pointsLabel_ = nullptr;
    stage::Node* emotionContainer_ = nullptr;

    bool frozen_ = false;
    std::unique_ptr<engine::core::CardCollection> frozenCards_;
    std::unique_ptr<engine::core::CardCollection> dealtCards_;
    std::unique_ptr<ux::DataHandler> dataHandler_;
    bool finishRegistered_ = false;
};

} // namespace kartoval
