/*
 * Lays out a group of card sprites in a row or an arc, sorts them, and lets the user select them
 * by tapping or sliding. Two records are kept side by side: collection_ says which cards are held,
 * and cardSprites_ holds their sprites in display order, which also sets the drawing order. Adding
 * or removing cards changes both but moves nothing, so a caller follows up with rearrange or sort.
 * Selection is not stored here; it is read back from the state of the sprites.
 */
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"

#include "UXNodeUtils.h"
#include "engine/thirteen/Generator.hpp"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scene/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace kartoval {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::Generator;

namespace {

constexpr float halfPi = 1.5707964f;
constexpr float degreesPerRadian = 57.29578f;

stage::EventDispatcher& dispatcher() {
    return stage::Director::getInstance().getEventDispatcher();
}

// Double sequences of exactly `count` cards: the first one reported, or none.
CardCollection firstDoubleSequence(const CardCollection& cards, engine::SizeType count) {
    CardCollection found;
    // The search reports every match, so the callback keeps the first and ignores the rest; the
    // predicate at the end limits it to the wanted size.
    Generator(cards).findDoubleSequences(
        [&](const CardCollection& each) {
            if (found.isEmpty()) {
                found = each;
            }
        },
        engine::thirteen::find_all_tag{}, [count](engine::SizeType n) { return n == count; });
    return found;
}

CardCollection longestSequence(const CardCollection& cards) {
    CardCollection longest;
    Generator(cards).findSequences(
        [&](const CardCollection& each) {
            // The strict comparison keeps the first one reported among sequences of equal length.
            if (each.getSize() > longest.getSize()) {
                longest = each;
            }
        },
        engine::thirteen::find_all_tag{},
        [](engine::SizeType n) { return Generator::getDefaultSequencePredicate()(n); });
    return longest;
}

CardCollection disjointPairs(const CardCollection& cards) {
    CardCollection taken;
    Generator(cards).findPairs(
        [&](const CardCollection& pair) {
            // Pairs are taken greedily in the order reported. Three cards of one rank form three
            // possible pairs, but after the first is taken the other two share a card with it, so
            // one pair results and the third card is left over.
            if (taken.intersect(pair).isEmpty()) {
                taken.insert(pair);
            }
        },
        engine::thirteen::find_all_tag{});
    return taken;
}

CardCollection foursOfAKind(const CardCollection& cards) {
    CardCollection fours;
    Generator(cards).findFoaks([&](const CardCollection& four) { fours.insert(four); },
                               engine::thirteen::find_tag{});
    return fours;
}

} // namespace

CardSpriteCollection* CardSpriteCollection::create() {
    return stage::create<CardSpriteCollection>();
}

bool CardSpriteCollection::init() {
    if (!Node::init()) {
        return false;
    }
    const stage::Size window = stage::Director::getInstance().getWinSize();
    // Until changed, the row may fill the window and the step between cards is in effect limited
    // by the row width alone. A radius of -1 means a straight row.
    maxWidth_ = window.width;
    maxDelta_ = window.width;
    radius_ = -1;
    touchListener_ = stage::EventListenerTouchOneByOne::create();
    if (!touchListener_) {
        return false;
    }
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        return onTouchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](stage::Touch* touch, stage::Event*) {
        onTouchMoved(touch);
    };
    // Touches stay off until setTouchEnabled(true).
    touchListener_->setEnabled(false);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    return true;
}

CardSpriteCollection::~CardSpriteCollection() = default;

const CardSpriteCollection::CardComparator& CardSpriteCollection::getDefaultCardComparator() {
    static const CardComparator ascending = [](Card a, Card b) {
        return a.getIndex() < b.getIndex();
    };
    return ascending;
}

void CardSpriteCollection::setTouchEnabled(bool enabled) {
    touchListener_->setEnabled(enabled);
}

bool CardSpriteCollection::isTouchEnabled() const {
    return touchListener_->isEnabled();
}

void CardSpriteCollection::setCardSelectionCallback(SelectionCallback callback) {
    selectionCallback_ = std::move(callback);
}

// When the pool yields no sprite the card is not entered in collection_ either, so the two records
// stay in step. A card already held is not detected and would get a second sprite;
// setCardCollection filters those out beforehand.
void CardSpriteCollection::addCard(Card card) {
    CardSprite* sprite = CardSprite::getSprite();
    if (!sprite) {
        return;
    }
    sprite->setCard(card);
    sprite->setState(CardState::FaceUp);
    addCardSprite(sprite);
    collection_.insert(card);
}

void CardSpriteCollection::addCardSprite(CardSprite* sprite) {
    addChild(sprite);
    cardSprites_.push_back(sprite);
}

void CardSpriteCollection::removeCard(Card card) {
    auto shown =
        std::find_if(cardSprites_.begin(), cardSprites_.end(),
                     [card](const CardSprite* sprite) { return sprite->getCard() == card; });
    if (shown == cardSprites_.end()) {
        return;
    }
    CardSprite* sprite = *shown;
    collection_.erase(card);
    // The sprite must leave its parent right after it is recycled, since getSprite expects one
    // without a parent. No cleanup is asked for: getSprite stops leftover actions when the sprite
    // is reused.
    CardSprite::recycleSprite(sprite);
    removeChild(sprite, false);
    removeCardSprite(sprite);
}

void CardSpriteCollection::removeCardSprite(CardSprite* sprite) {
    cardSprites_.erase(std::remove(cardSprites_.begin(), cardSprites_.end(), sprite),
                       cardSprites_.end());
}

void CardSpriteCollection::addCollection(const CardCollection& cards) {
    for (const Card card : engine::getAllCards(cards)) {
        addCard(card);
    }
}

void CardSpriteCollection::removeCollection(const CardCollection& cards) {
    for (const Card card : engine::getAllCards(cards)) {
        removeCard(card);
    }
}

// Works by difference, so cards that stay keep their sprite, place and selection. With 3 4 5 shown
// and 4 5 6 requested, only 3 is removed and only 6 is added. `gone` is a copy, which matters
// because removeCard changes collection_ during the loop.
void CardSpriteCollection::setCardCollection(const CardCollection& cards) {
    CardCollection gone = collection_;
    gone.erase(cards);
    removeCollection(gone);
    CardCollection added = cards;
    added.erase(collection_);
    addCollection(added);
}

void CardSpriteCollection::removeAllCards() {
    removeAllChildrenWithCleanup(true);
    cardSprites_.clear();
    collection_.clear();
}

std::vector<CardSprite*> CardSpriteCollection::getSelectedCardSprites() const {
    std::vector<CardSprite*> selected;
    std::copy_if(cardSprites_.begin(), cardSprites_.end(), std::back_inserter(selected),
                 [](const CardSprite* sprite) { return sprite->isSelected(); });
    return selected;
}

CardCollection CardSpriteCollection::getSelectedCardCollection() const {
    CardCollection selected;
    for (const CardSprite* sprite : getSelectedCardSprites()) {
        selected.insert(sprite->getCard());
    }
    return selected;
}

std::vector<CardSpriteCollection::Place> CardSpriteCollection::targetPlaces() const {
    const size_t n = cardSprites_.size();
    std::vector<Place> places(n);
    // With fewer than two cards there is no gap to compute, and n - 1 would be zero or wrap around
    // below; the places stay at the origin, unrotated.
    if (n < 2) {
        return places;
    }
    const float cardWidth = cardSprites_.front()->getContentSize().width;
    // A row narrower than one card would give a negative step and reverse the
    // order: the cards then lie on top of each other.
    const float delta =
        std::max(0.0f, std::min(maxDelta_, (maxWidth_ - cardWidth) / static_cast<float>(n - 1)));
    const float last = static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const float at = static_cast<float>(i);
        if (radius_ == -1) {
            places[i].position = {-last * delta / 2 + at * delta, 0};
            continue;
        }
        // On an arc the step becomes an angle: 50 along a radius of 1000 is 0.05 radians, about
        // 2.9 degrees. Angle 0 points straight up from the circle's centre, and the angles lie
        // evenly on both sides of it.
        const float step = delta / radius_;
        const float angle = -last * step / 2 + at * step;
        places[i].position = {radius_ * std::cos(halfPi - angle),
                              radius_ * std::sin(halfPi - angle)};
        places[i].rotation = angle * degreesPerRadian;
    }
    return places;
}

// Gives the sprites their order, z-order and places. `comparator` is used only when `sort` is true
// and must be a strict ordering, as std::sort requires. A zero duration places the cards at once
// instead of animating them.
void CardSpriteCollection::rearrange(float duration, const CardComparator& comparator, bool sort) {
    const size_t n = cardSprites_.size();
    if (n == 0) {
        return;
    }
    std::vector<Place> before(n);
    for (size_t i = 0; i < n; ++i) {
        before[i] = {cardSprites_[i]->getPosition(), cardSprites_[i]->getRotation()};
    }
    if (n >= 2 && sort) {
        std::sort(cardSprites_.begin(), cardSprites_.end(),
                  [&comparator](const CardSprite* a, const CardSprite* b) {
                      return comparator(a->getCard(), b->getCard());
                  });
    }
    for (size_t i = 0; i < n; ++i) {
        // Later cards lie over earlier ones; spriteAt depends on this order.
        cardSprites_[i]->setLocalZOrder(static_cast<int>(i));
    }
    const std::vector<Place> targets = targetPlaces();
    // The targets are applied for a moment only so that the bounds of the finished layout can be
    // measured.
    for (size_t i = 0; i < n; ++i) {
        cardSprites_[i]->setPosition(targets[i].position);
        cardSprites_[i]->setRotation(targets[i].rotation);
    }
    const stage::Rect bounds = ux::getCascadeContentSize(this, UINT_MAX);
    const stage::Vec2 anchor = getAnchorPoint();
    // Shifts the cards, which are laid out around the origin, to suit the node's anchor. An anchor
    // of (0.5, 0.5) gives no shift; (0, 0) with bounds of 400 by 150 moves them by (200, 75).
    const stage::Vec2 offset{(0.5f - anchor.x) * bounds.size.width,
                             (0.5f - anchor.y) * bounds.size.height};
    for (size_t i = 0; i < n; ++i) {
        CardSprite* sprite = cardSprites_[i];
        sprite->setPosition(before[i].position);
        sprite->setRotation(before[i].rotation);
        // An earlier move still running would pull the card away from its new target.
        sprite->stopAllActions();
        const stage::Vec2 target = targets[i].position + offset;
        if (duration != 0) {
            sprite->runAction(
                stage::Spawn::create({stage::MoveTo::create(duration, target),
                                      stage::RotateTo::create(duration, targets[i].rotation)}));
        } else {
            sprite->setPosition(target);
            sprite->setRotation(targets[i].rotation);
        }
    }
}

void CardSpriteCollection::arrangeCard(CardSprite* sprite, CardSprite* before) {
    const int from = indexOf(sprite);
    if (from < 0) {
        return;
    }
    cardSprites_.erase(cardSprites_.begin() + from);
    // Looked up after the erase, because removing the sprite shifts the positions behind it.
    // Moving A before D in A B C D leaves B C D, finds D at 2 and gives B C A D. If `before` is
    // not in the row, the sprite goes to the end.
    const int to = indexOf(before);
    cardSprites_.insert(to < 0 ? cardSprites_.end() : cardSprites_.begin() + to, sprite);
    rearrange(0, getDefaultCardComparator(), false);
}

int CardSpriteCollection::indexOf(const CardSprite* sprite) const {
    auto found = std::find(cardSprites_.begin(), cardSprites_.end(), sprite);
    return found == cardSprites_.end() ? -1 : static_cast<int>(found - cardSprites_.begin());
}

// Picks the cards that sort puts in front. Each find is taken out of `remaining`, so no card is
// used twice, and the loop ends because every round shrinks that set.
CardCollection CardSpriteCollection::specialGroup(SortOrder order) const {
    CardCollection remaining = collection_;
    CardCollection group;
    auto take = [&](const CardCollection& cards) {
        group.insert(cards);
        remaining.erase(cards);
    };
    for (;;) {
        // Eight cards are tried before six in every round; otherwise a run of four pairs could be
        // broken into three pairs and a leftover.
        CardCollection doubled = firstDoubleSequence(remaining, 8);
        if (doubled.isEmpty()) {
            doubled = firstDoubleSequence(remaining, 6);
        }
        if (doubled.isEmpty()) {
            break;
        }
        take(doubled);
    }
    take(foursOfAKind(remaining));
    if (!remaining.isEmpty()) {
        // Only the last step depends on the order asked for; double sequences and fours of a kind
        // come first in both.
        take(order == SortOrder::Sequences ? longestSequence(remaining) : disjointPairs(remaining));
    }
    return group;
}

void CardSpriteCollection::sort(SortOrder order) {
    if (collection_.isEmpty()) {
        return;
    }
    CardCollection group;
    if (order == SortOrder::Plain) {
        rearrange(0.5f, getDefaultCardComparator(), true);
    } else {
        // Sorted without animation first, so that the group's cards already stand in ascending
        // order when the others are taken out from between them.
        rearrange(0, getDefaultCardComparator(), true);
        group = specialGroup(order);
    }
    CardCollection rest = collection_;
    rest.erase(group);
    // Removing and re-adding moves the rest behind the group, as new sprites go to the end. For
    // pairs, 3 4 4 9 becomes 4 4 followed by 3 and 9. The re-added cards come back face up and
    // unselected.
    removeCollection(rest);
    addCollection(rest);
    // Must not sort, or the group would be mixed back into the rest.
    rearrange(0.5f, getDefaultCardComparator(), false);
}

void CardSpriteCollection::playWavingAnimation() {
    for (size_t i = 0; i < cardSprites_.size(); ++i) {
        // Each card starts 0.05 s after the one before it, so the thirteenth starts at 0.6 s. The
        // moves are relative and cancel out, 20 up and 20 down, so a card at rest ends where it
        // began.
        cardSprites_[i]->runAction(stage::Sequence::create({
            stage::DelayTime::create(0.05f * static_cast<float>(i)),
            stage::EaseBackIn::create(stage::MoveBy::create(0.1f, {0, 20})),
            stage::DelayTime::create(0.01f),
            stage::EaseBackIn::create(stage::MoveBy::create(0.1f, {0, -20})),
        }));
    }
}

void CardSpriteCollection::setCardSelected(CardSprite* sprite, bool selected) {
    // Changed before the callback runs, so a listener that asks for the selected cards already
    // sees the new state.
    sprite->setSelected(selected);
    if (selectionCallback_) {
        selectionCallback_(sprite, selected);
    }
}

CardSprite* CardSpriteCollection::spriteAt(stage::Touch* touch) const {
    // Searched from the back because the last card is drawn on top; where cards overlap, the
    // visible one gets the touch. The point is converted into each card's own space, so rotated
    // cards in an arc are tested correctly.
    for (auto each = cardSprites_.rbegin(); each != cardSprites_.rend(); ++each) {
        const stage::Vec2 local = (*each)->convertToNodeSpace(touch->getLocation());
        const stage::Size size = (*each)->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            return *each;
        }
    }
    return nullptr;
}

bool CardSpriteCollection::onTouchBegan(stage::Touch* touch) {
    if (!ux::isActuallyVisible(this)) {
        return false;
    }
    // One flag per position tells whether the finger is on that card now, so that it is toggled
    // once per visit.
    touchedFlags_.assign(cardSprites_.size(), false);
    CardSprite* hit = spriteAt(touch);
    if (!hit) {
        // Declining the touch leaves it to other listeners, and no move events follow for it here.
        return false;
    }
    touchedFlags_[static_cast<size_t>(indexOf(hit))] = true;
    setCardSelected(hit, !hit->isSelected());
    return true;
}

void CardSpriteCollection::onTouchMoved(stage::Touch* touch) {
    const stage::Vec2 moved = touch->getDelta();
    constexpr float epsilon = std::numeric_limits<float>::epsilon();
    if (!ux::isActuallyVisible(this) ||
        (std::fabs(moved.x) < epsilon && std::fabs(moved.y) < epsilon)) {
        return;
    }
    // Is -1 when the finger is between or beside the cards, which clears every flag in the loop.
    const int hit = indexOf(spriteAt(touch));
    // Positions added since the finger went down have no flag and are skipped.
    for (size_t i = 0; i < touchedFlags_.size() && i < cardSprites_.size(); ++i) {
        if (static_cast<int>(i) != hit) {
            // Leaving a card clears its flag, so coming back toggles it again: sliding from one
            // card to the next and back changes the first card twice and the second once. Small
            // moves within one card change nothing.
            touchedFlags_[i] = false;
        } else if (!touchedFlags_[i]) {
            touchedFlags_[i] = true;
            setCardSelected(cardSprites_[i], !cardSprites_[i]->isSelected());
        }
    }
}

} // namespace kartoval
