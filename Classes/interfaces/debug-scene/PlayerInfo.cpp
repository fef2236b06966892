/*
 * Ties a scene-file layout to a row of cards and two buttons. The card view and the buttons come
 * in through assignMember, the presses through resolveClickSelector, and onNodeLoaded sets up the
 * row, so the card view has to be bound before it runs. The card view holds the cards; this class
 * keeps no copy and passes each change on, then lays the row out again. With no card view bound,
 * changes do nothing and the getters give empty collections.
 */
#include "interfaces/debug-scene/PlayerInfo.h"

#include "common/ClickSelectors.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Ref.h"
#include "stage/ui/Button.h"

namespace kartoval {

namespace {

constexpr const char* ClassName = "PlayerInfo";
constexpr float MaxDistance = 20;
constexpr float MaxWidth = 300;

} // namespace

PlayerInfo* PlayerInfo::create() {
    return stage::create<PlayerInfo>();
}

void PlayerInfo::rearrange(float duration) {
    if (cardSpriteCollection_) {
        cardSpriteCollection_->rearrange(duration, CardSpriteCollection::getDefaultCardComparator(),
                                         true);
    }
}

void PlayerInfo::setCollection(const engine::core::CardCollection& cards, float duration) {
    if (cardSpriteCollection_) {
        cardSpriteCollection_->setCardCollection(cards);
    }
    // Comes after the change, so that the new set of cards is what gets sorted and spread out.
    rearrange(duration);
}

void PlayerInfo::addCollection(const engine::core::CardCollection& cards, float duration) {
    if (cardSpriteCollection_) {
        cardSpriteCollection_->addCollection(cards);
    }
    rearrange(duration);
}

bool PlayerInfo::removeCollection(const engine::core::CardCollection& cards, float duration) {
    if (cardSpriteCollection_) {
        cardSpriteCollection_->removeCollection(cards);
    }
    rearrange(duration);
    // True in every case, even with no card view, so the result does not tell whether a card was
    // removed.
    return true;
}

engine::core::CardCollection PlayerInfo::getCollection() const {
    return cardSpriteCollection_ ? cardSpriteCollection_->getCollection()
                                 : engine::core::CardCollection();
}

engine::core::CardCollection PlayerInfo::getSelectedCollection() const {
    return cardSpriteCollection_ ? cardSpriteCollection_->getSelectedCardCollection()
                                 : engine::core::CardCollection();
}

void PlayerInfo::onAddButtonPressed() {
    // Calling an empty std::function throws, so a press before the editor has set the callback is
    // ignored.
    if (addCallback_) {
        addCallback_();
    }
}

void PlayerInfo::onRemoveButtonPressed() {
    if (removeCallback_) {
        removeCallback_();
    }
}

void PlayerInfo::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (!cardSpriteCollection_) {
        return;
    }
    cardSpriteCollection_->setMaxDelta(MaxDistance);
    cardSpriteCollection_->setMaxWidth(MaxWidth);
    cardSpriteCollection_->setTouchEnabled(true);
    cardSpriteCollection_->setCardSelectionCallback([](CardSprite* sprite, bool selected) {
        const float rise = selected ? LiftPoints : -LiftPoints;
        // The move is relative: 15 points up on selection and 15 down on deselection, so the pair
        // brings the card back to its row.
        sprite->runAction(stage::MoveBy::create(LiftSeconds, {0, rise}));
    });
}

bool PlayerInfo::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    // Names meant for another target are left alone, even when they match a member here.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("addButton_", name)) {
        return bindMember<stage::ui::Button>(addButton_, node, name, ClassName);
    }
    if (isMemberNamed("removeButton_", name)) {
        return bindMember<stage::ui::Button>(removeButton_, node, name, ClassName);
    }
    if (isMemberNamed("cardSpriteCollection_", name)) {
        return bindMember<CardSpriteCollection>(cardSpriteCollection_, node, name, ClassName);
    }
    return false;
}

stage::scenefile::ClickHandler PlayerInfo::resolveClickSelector(stage::Ref* /*target*/,
                                                                std::string_view selector) {
    static constexpr ClickSelector<PlayerInfo> handlers[] = {
        {"onAddButtonPressed", &PlayerInfo::onAddButtonPressed},
        {"onRemoveButtonPressed", &PlayerInfo::onRemoveButtonPressed},
    };
    return resolveClickSelectorIn(this, selector, handlers);
}

} // namespace kartoval
