#pragma once

// The centre of the table and the game's deck. It deals the four hands as
// face-down cards flying from the centre to the seats, and shows each play:
// the played cards fly from the seat to the centre, where they stay as the
// newest collection while the one before moves up and darkens and the one
// before that fades away. It also picks each play's sound. Every flying card
// is a sprite of the shared card pool, handed back when it lands. Made from
// the game scene's file ("PlayCardContainer").

#include "UXUiWidgetLoader.h"
#include "adapter/CardDeck.h"
#include "gui/core/StateListenerList.hpp"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <memory>

namespace kartoval {

class CardSpriteCollection;
class UserPlayer;

class PlayCardContainer : public CardDeck,
                          public stage::ui::Widget,
                          public stage::scenefile::NodeLoadedListener,
                          public stage::scenefile::MemberAssigner,
                          public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr float PlayDuration = 0.35f;

    static PlayCardContainer* create();
    bool init() override;

    using CardDeck::dealCards;
    void dealCards(const Completion& completion, engine::SizeType firstSeat,
                   const Hands& hands, float cardDuration, float delay) override;

    void clear();
    void playCollection(unsigned int seat, const engine::core::CardCollection& played,
                        float duration, bool special);
    void fadeOutLastCollection(float duration);
    void moveUpCurrentCollection(float duration);
    void createNewCollection(const engine::core::CardCollection& cards, float duration);
    void playFlyingAnimation(unsigned int seat, const engine::core::CardCollection& cards,
                             float duration, bool special);
    void playFlyingAnimation(CardPlayer* player, const engine::core::CardCollection& cards,
                             float duration, bool special);

    // The user's seat, which hears whether the user led a long straight.
    void setUserPlayer(UserPlayer* user) { user_ = user; }

    CardSpriteCollection* getCurrentCollection() const { return currentCollection_; }
    CardSpriteCollection* getLastCollection() const { return lastCollection_; }
    bool isDealing() const { return dealing_; }

    void onEnter() override;
    void onExit() override;
    // Drops the listeners before the node leaves (a table that retires).
    void stopListening() { listeners_->clear(); }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void orderPlayers(engine::SizeType firstSeat);
    void launchCard(CardPlayer* player, engine::core::Card card, int zOrder, float cardDuration);
    void onCardsPlayed(unsigned int seat, const engine::core::CardCollection& beaten,
                       const engine::core::CardCollection& played);
    void notifyDealing(const std::function<void(class AiPlayer*)>& call) const;
    stage::Vec2 toLocal(stage::Vec2 world) const { return convertToNodeSpace(world); }

    CardSpriteCollection* lastCollection_ = nullptr;
    CardSpriteCollection* currentCollection_ = nullptr;
    std::unique_ptr<engine::core::StateListenerList> listeners_;
    UserPlayer* user_ = nullptr;
    bool dealing_ = false;
};

} // namespace kartoval
