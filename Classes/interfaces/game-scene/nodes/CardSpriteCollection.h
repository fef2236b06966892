#pragma once

// A set of cards shown as a row or a fan of pooled card sprites: the user's
// hand, the computer seats' hands, the cards on the table and the debug
// editor's panels. The card collection and the ordered sprite list always
// hold the same cards; the list order is the left-to-right layout order.
// Settings only store their values; `rearrange` lays the sprites out again.

#include "engine/core/CardCollection.hpp"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/NodeLoader.h"

#include <functional>
#include <vector>

namespace kartoval {

// The user's sort orders: plain, special combinations with the longest
// sequence first, special combinations with pairs first.
enum class SortOrder : int {
    Plain = 0,
    Sequences = 1,
    Pairs = 2,
};

class CardSpriteCollection : public stage::Node {
public:
    using BaseLoader = stage::scenefile::NodeLoader;
    using CardComparator = std::function<bool(engine::core::Card, engine::core::Card)>;
    using SelectionCallback = std::function<void(CardSprite*, bool selected)>;

    static CardSpriteCollection* create();
    bool init() override;
    ~CardSpriteCollection() override;

    // Ascending card index: the three of spades first.
    static const CardComparator& getDefaultCardComparator();

    void setMaxWidth(float width) { maxWidth_ = width; }
    void setMaxDelta(float delta) { maxDelta_ = delta; }
    void setRadius(float radius) { radius_ = radius; }
    void resetRadius() { radius_ = -1; }
    float getMaxWidth() const { return maxWidth_; }
    float getMaxDelta() const { return maxDelta_; }
    float getRadius() const { return radius_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void setCardSelectionCallback(SelectionCallback callback);

    void addCard(engine::core::Card card);
    void addCardSprite(CardSprite* sprite);
    void removeCard(engine::core::Card card);
    void addCollection(const engine::core::CardCollection& cards);
    void removeCollection(const engine::core::CardCollection& cards);
    // Changes only the cards that differ; the others keep place, state and
    // selection.
    void setCardCollection(const engine::core::CardCollection& cards);
    void removeAllCards();

    const engine::core::CardCollection& getCollection() const { return collection_; }
    const std::vector<CardSprite*>& getCardSprites() const { return cardSprites_; }
    std::vector<CardSprite*>& getCardSprites() { return cardSprites_; }
    std::vector<CardSprite*> getSelectedCardSprites() const;
    engine::core::CardCollection getSelectedCardCollection() const;

    void rearrange(float duration, const CardComparator& comparator, bool sort);
    // Moves the sprite to just before `before` (to the end when `before` is
    // not shown), then lays out at once.
    void arrangeCard(CardSprite* sprite, CardSprite* before);
    void sort(SortOrder order);
    void playWavingAnimation();
    void setCardSelected(CardSprite* sprite, bool selected);

private:
    struct Place {
        stage::Vec2 position;
        float rotation = 0;
    };
    std::vector<Place> targetPlaces() const;
    void removeCardSprite(CardSprite* sprite);
    engine::core::CardCollection specialGroup(SortOrder order) const;
    CardSprite* spriteAt(stage::Touch* touch) const;
    int indexOf(const CardSprite* sprite) const;
    bool onTouchBegan(stage::Touch* touch);
    void onTouchMoved(stage::Touch* touch);

    float maxWidth_ = 0;
    float maxDelta_ = 0;
    float radius_ = -1;
    std::vector<bool> touchedFlags_;
    stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
    SelectionCallback selectionCallback_;
    engine::core::CardCollection collection_;
    std::vector<CardSprite*> cardSprites_;
};

} // namespace kartoval
