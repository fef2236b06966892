/*
 * Animates the deal and the played cards on the table, driven by engine state events while the
 * node is on stage. A play goes from `onCardsPlayed`, which picks the sound and decides whether it
 * is special, to `playCollection`, which shifts the older plays up and out, builds the new one
 * hidden and flies temporary sprites onto it. The two collection pointers hold the newest play and
 * the one before it. A deal is one action sequence built in advance, launching a card per turn.
 */
#include "interfaces/game-scene/nodes/PlayCardContainer.h"

#include "common/ActionShake.h"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "interfaces/game-scene/TableSounds.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <deque>
#include <new>

namespace kartoval {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::Checker;

namespace {

// Above the jack of hearts: a queen, king or ace (the Two is a bomb-level
// card of its own).
constexpr unsigned JackOfHearts = 35;
// Above the king of spades: the king of clubs, diamonds or hearts, or an ace.
constexpr unsigned KingOfSpades = 40;

// Takes the last card, so it relies on the collection being in ascending index order. An empty one
// gives 0, which is below both thresholds.
unsigned highestCard(const CardCollection& cards) {
    return cards.isEmpty() ? 0 : cards[cards.getSize() - 1].getIndex();
}

// Five or more cards are strong whatever they form, so the sequence test matters only for shorter
// ones: three cards topped by index 36 are strong, topped by 35 they are not.
bool isStrongPlay(const engine::CardVector& cards, const CardCollection& played) {
    return Checker::isTriple(cards) || played.getSize() > 4 || Checker::isBomb(played) ||
           (Checker::isSequence(cards) && highestCard(played) > JackOfHearts);
}

// Taunts answer a beaten play with a strong one. Draws serve the ordinary plays, and also the long
// straights and high pairs that lead.
const std::vector<SoundEffect> Taunts = {SoundEffect::NgonDoDi, SoundEffect::MayHaBuoi,
                                         SoundEffect::ChiuThuaDi, SoundEffect::HoBaoHaMay,
                                         SoundEffect::ChetMayNeCon};
const std::vector<SoundEffect> Draws = {SoundEffect::DrawCard0, SoundEffect::DrawCard1};

} // namespace

PlayCardContainer* PlayCardContainer::create() {
    auto* container = new (std::nothrow) PlayCardContainer();
    if (container && container->init()) {
        container->autorelease();
        return container;
    }
    delete container;
    return nullptr;
}

bool PlayCardContainer::init() {
    if (!Widget::init()) {
        return false;
    }
    // `onEnter` and `onExit` use the list without a null check, so it has to exist before the node
    // goes on stage.
    listeners_ = std::make_unique<engine::core::StateListenerList>();
    return true;
}

void PlayCardContainer::onEnter() {
    Widget::onEnter();
    using namespace engine::thirteen;
    // Registered on each enter and dropped on each exit, so a container that enters again doesn't
    // handle an event twice.
    listeners_->addListener<NewGameListener>(
        [this](unsigned, const Array<CardCollection>&) { clear(); }, 0);
    listeners_->addListener<RoundOpeningListener>([this](unsigned, const CardCollection&) { clear(); },
                                                  0);
    listeners_->addListener<PlayListener>(
        [this](unsigned seat, const CardCollection& beaten, const CardCollection& played,
               const CardCollection&) { onCardsPlayed(seat, beaten, played); },
        0);
    // Nothing is cleared at game over: the last play stays on the table until a later event or
    // deal clears it.
    listeners_->addListener<GameOverListener>([] {}, 0);
    listeners_->addListener<RefreshListener>(
        [this](const State& state) {
            // A refresh rebuilds the winning play from the state with no flight and no sound. The
            // play before it is not restored.
            clear();
            createNewCollection(state.getWinningCollection(), 0);
        },
        0);
}

void PlayCardContainer::onExit() {
    // Listeners go first, so no state event starts an animation on a node that is leaving the
    // stage.
    listeners_->clear();
    Widget::onExit();
}

void PlayCardContainer::notifyDealing(const std::function<void(AiPlayer*)>& call) const {
    notify([&call](CardPlayer* player) {
        if (auto* seat = dynamic_cast<AiPlayer*>(player)) {
            call(seat);
        }
    });
}

// Puts the players in turn order: with seats 0 to 3 and first seat 2 the result is 2, 3, 0, 1. If
// nobody has the first seat's index, the order stays ascending.
void PlayCardContainer::orderPlayers(engine::SizeType firstSeat) {
    std::vector<CardPlayer*> players = getPlayers();
    std::stable_sort(players.begin(), players.end(), [](CardPlayer* a, CardPlayer* b) {
        return a->getPlayerIndex() < b->getPlayerIndex();
    });
    const auto first = std::find_if(players.begin(), players.end(), [firstSeat](CardPlayer* p) {
        return p->getPlayerIndex() == firstSeat;
    });
    if (first != players.end()) {
        std::rotate(players.begin(), first, players.end());
    }
    // The local vector is a copy, so emptying the registered list here doesn't lose the players
    // about to be added back.
    clearAllPlayers();
    for (CardPlayer* player : players) {
        addPlayer(player);
    }
}

void PlayCardContainer::dealCards(const Completion& completion, engine::SizeType firstSeat,
                                  const Hands& hands, float cardDuration, float delay) {
    verify();
    clear();
    orderPlayers(firstSeat);
    // Indexed by seat, so `hands` must not hold more than four entries.
    std::array<std::deque<Card>, 4> remaining;
    for (unsigned seat = 0; seat < hands.size(); ++seat) {
        for (const Card& card : engine::getAllCards(hands[seat])) {
            remaining[seat].push_back(card);
        }
    }
    notifyDealing([](AiPlayer* seat) { seat->onDealingCardStarted(); });
    dealing_ = true;

    CardSprite* deck = CardSprite::getSprite();
    deck->setState(CardState::FaceDown);
    deck->setScale(0.6f);
    deck->setPosition({0, 0});
    addChild(deck, 0);

    std::vector<stage::FiniteTimeAction*> steps;
    const std::vector<CardPlayer*> players = getPlayers();
    int zOrder = 100;
    // Deals round the table, one card a turn, and ends at the first seat with no cards left. The
    // z-order falls from 100, so earlier cards lie over later ones; 52 cards end at 49, still
    // above the deck at 0.
    for (size_t turn = 0; !players.empty(); ++turn, --zOrder) {
        CardPlayer* player = players[turn % players.size()];
        const auto seat = player->getPlayerIndex();
        if (seat >= remaining.size() || remaining[seat].empty()) {
            break;
        }
        const Card card = remaining[seat].front();
        remaining[seat].pop_front();
        steps.push_back(stage::CallFunc::create([this, player, card, zOrder, cardDuration] {
            launchCard(player, card, zOrder, cardDuration);
        }));
        steps.push_back(stage::DelayTime::create(delay));
    }
    if (!steps.empty()) {
        // Each launch was followed by a delay, so the last step is one too. Without it the deck
        // leaves together with the last card: 52 cards give 52 launches and 51 delays.
        steps.pop_back();
    }
    // The callback holds its own reference, so the deck sprite stays valid until that step even if
    // it leaves the container earlier.
    const stage::RefPtr<CardSprite> deckHeld(deck);
    steps.push_back(stage::CallFunc::create([deckHeld] { deckHeld->removeFromParent(); }));
    // Gives the last card time to land. With a flight of 0.5 and a delay of 0.1 this is max(0.4,
    // 1.0), a full second.
    steps.push_back(stage::DelayTime::create(std::max(cardDuration - delay, 1.0f)));
    steps.push_back(stage::CallFunc::create([this] {
        // The flag drops before the seats are told, and `completion` comes in a later step, so
        // both see the deal as over.
        dealing_ = false;
        notifyDealing([](AiPlayer* seat) { seat->onDealingCardFinished(); });
    }));
    steps.push_back(stage::CallFunc::create([completion] {
        if (completion) {
            completion();
        }
    }));
    runAction(stage::Sequence::create(steps));
}

// The flying sprite stays face down and is never given the card. The card itself reaches the seats
// through `onCardDealt` at the end of the flight.
void PlayCardContainer::launchCard(CardPlayer* player, Card card, int zOrder, float cardDuration) {
    CardSprite* sprite = CardSprite::getSprite();
    sprite->setState(CardState::FaceDown);
    sprite->setPosition({0, 0});
    sprite->setScale(0.6f);
    // The flight below ends at opacity 0, so a sprite taken from the pool is made opaque before it
    // flies.
    sprite->setOpacity(255);
    const stage::Vec2 target = toLocal(player->getDealingPosition());
    const unsigned seat = static_cast<unsigned>(player->getPlayerIndex());
    // The parts run together and end together: for a duration of 0.5 the card waits 0.4 and fades
    // over the last 0.1, vanishing as it arrives.
    auto* flight = stage::Spawn::create({
        stage::CallFunc::create([] { playTableSound(SoundEffect::DealCard); }),
        stage::Sequence::create({stage::DelayTime::create(0.8f * cardDuration),
                                 stage::FadeOut::create(0.2f * cardDuration)}),
        stage::MoveTo::create(cardDuration, target),
        stage::RotateBy::create(cardDuration, 360),
    });
    auto* dealt = stage::CallFunc::create([this, seat, card] {
        // Every `AiPlayer` hears of every card, not just the receiver, and has to compare the seat
        // number.
        notifyDealing([seat, card](AiPlayer* each) { each->onCardDealt(seat, card); });
    });
    auto* back = stage::CallFunc::create([this, sprite] {
        // The pool gets the sprite before the parent lets go of it, since the parent's reference
        // may be what keeps it alive. Removal skips cleanup because this callback is itself a step
        // of the sprite's action.
        CardSprite::recycleSprite(sprite);
        removeChild(sprite, false);
    });
    sprite->runAction(stage::Sequence::create({flight, dealt, back}));
    addChild(sprite, zOrder);
}

// Walks over the addresses of both pointers so that each is also nulled. Cards in flight and a
// collection already fading out are not reached; they remove themselves.
void PlayCardContainer::clear() {
    for (CardSpriteCollection** collection : {&lastCollection_, &currentCollection_}) {
        if (*collection) {
            (*collection)->removeFromParentAndCleanup(true);
            *collection = nullptr;
        }
    }
}

void PlayCardContainer::onCardsPlayed(unsigned int seat, const CardCollection& beaten,
                                      const CardCollection& played) {
    // An empty play leaves the table as it is, and the user's long straight flag too.
    if (played.isEmpty()) {
        return;
    }
    if (seat == 0 && user_) {
        user_->setPlayLongStraight(false);
    }
    const engine::CardVector cards = engine::getCards<engine::MaxCardsPerPlayer>(played);
    // The order of the tests matters. Twos and four of a kind are special whether they lead or
    // beat something; other plays that beat something depend on `isStrongPlay`; the branches after
    // that see only leads.
    bool special = true;
    if (Checker::isSingle(cards) && Checker::isTwos(played)) {
        playTableSound(SoundEffect::HeoNe);
    } else if (Checker::isPair(cards) && Checker::isTwos(played)) {
        playTableSound(SoundEffect::DoiHeoNe);
    } else if (Checker::isFourOfAKind(cards)) {
        playTableSound(SoundEffect::TuQuyNe);
    } else if (!beaten.isEmpty()) {
        special = isStrongPlay(cards, played);
        playRandomTableSound(special ? Taunts : Draws);
    } else if (Checker::isSequence(cards) && played.getSize() >= 7) {
        // Seven cards would also count as strong, so this branch must come before that test to get
        // its own sound and set the flag.
        if (seat == 0 && user_) {
            user_->setPlayLongStraight(true);
        }
        playRandomTableSound(Draws);
    } else if (Checker::isPair(cards) && highestCard(played) > KingOfSpades) {
        // A pair of kings has a top index of at least 41, so kings and aces pass; queens reach 39
        // at most. Twos were taken above.
        playRandomTableSound(Draws);
    } else if (isStrongPlay(cards, played)) {
        playTableSound(SoundEffect::ChiuThuaDi);
    } else {
        special = false;
        playRandomTableSound(Draws);
    }
    playCollection(seat, played, PlayDuration, special);
}

void PlayCardContainer::playCollection(unsigned int seat, const CardCollection& played,
                                       float duration, bool special) {
    // The order is fixed: the last slot must be free before the current play moves into it, and
    // the new collection must be laid out before the flight reads its sprite positions.
    fadeOutLastCollection(duration);
    moveUpCurrentCollection(duration);
    createNewCollection(played, duration);
    playFlyingAnimation(seat, played, duration, special);
}

void PlayCardContainer::fadeOutLastCollection(float duration) {
    if (!lastCollection_) {
        return;
    }
    CardSpriteCollection* leaving = lastCollection_;
    // The pointer is dropped at once because the collection removes itself after the fade; keeping
    // it would leave it dangling.
    lastCollection_ = nullptr;
    leaving->runAction(stage::Sequence::create(
        {stage::Spawn::create({stage::FadeOut::create(duration),
                               stage::MoveBy::create(duration, {0, 20})}),
         stage::RemoveSelf::create()}));
}

void PlayCardContainer::moveUpCurrentCollection(float duration) {
    if (!currentCollection_) {
        return;
    }
    lastCollection_ = currentCollection_;
    currentCollection_ = nullptr;
    lastCollection_->runAction(stage::Spawn::create(
        {stage::MoveBy::create(duration, {0, 25}),
         stage::TintTo::create(duration, stage::Color3B(200, 200, 200))}));
}

void PlayCardContainer::createNewCollection(const CardCollection& cards, float duration) {
    CardSpriteCollection* collection = CardSpriteCollection::create();
    collection->setCascadeOpacityEnabled(true);
    collection->setCascadeColorEnabled(true);
    collection->setScale(0.75f);
    // Hidden while the flying sprites travel. The layout is still done at once, because their
    // targets are read from it.
    collection->setVisible(false);
    collection->setAnchorPoint({0.5f, 0.5f});
    addChild(collection);
    collection->setMaxWidth(0.5f * stage::Director::getInstance().getWinSize().width);
    collection->setMaxDelta(25);
    collection->setCardCollection(cards);
    for (CardSprite* sprite : collection->getCardSprites()) {
        sprite->setState(CardState::FaceUp);
    }
    collection->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
    currentCollection_ = collection;
    // The real cards appear after `duration`, while the flying sprites need 0.1 or 0.25 longer to
    // finish, so the play doesn't blink out in between.
    collection->runAction(
        stage::Sequence::create({stage::DelayTime::create(duration), stage::Show::create()}));
}

void PlayCardContainer::playFlyingAnimation(unsigned int seat, const CardCollection& cards,
                                            float duration, bool special) {
    // With no player at that seat there is no flight and no landing sound, but the new collection
    // still appears on its own.
    for (CardPlayer* player : getPlayers()) {
        if (player->getPlayerIndex() == seat) {
            playFlyingAnimation(player, cards, duration, special);
            return;
        }
    }
}

void PlayCardContainer::playFlyingAnimation(CardPlayer* player, const CardCollection& cards,
                                            float duration, bool special) {
    if (cards.isEmpty() || !player) {
        return;
    }
    const stage::Vec2 start = toLocal(player->getDealingPosition());
    const std::vector<CardSprite*> landed =
        currentCollection_ ? currentCollection_->getCardSprites() : std::vector<CardSprite*>{};
    const auto ordered = engine::getAllCards(cards);
    // Card k flies to sprite k, so `getAllCards` must give the same ascending order as the layout.
    // A card without a sprite to land on stays at its start.
    for (size_t k = 0; k < ordered.size(); ++k) {
        CardSprite* sprite = CardSprite::getSprite();
        sprite->setCard(ordered[k]);
        sprite->setState(CardState::FaceUp);
        sprite->setScale(1);
        sprite->setPosition(start);
        stage::Vec2 target = start;
        if (k < landed.size() && landed[k]->getParent()) {
            // The landing sprite's position is in its scaled collection's space, so it goes
            // through world space to become a position in this container.
            target = toLocal(landed[k]->getParent()->convertToWorldSpace(landed[k]->getPosition()));
        }
        auto* land = stage::CallFunc::create([this, sprite, special] {
            CardSprite::recycleSprite(sprite);
            removeChild(sprite, false);
            if (special) {
                playRandomTableSound({SoundEffect::DownCardsHard, SoundEffect::DungLai});
                if (stage::Scene* scene = stage::Director::getInstance().getRunningScene()) {
                    scene->runAction(ActionShake::create(0.2f, 0.5f, 0.5f));
                }
            } else {
                playRandomTableSound({SoundEffect::DownCards, SoundEffect::DownCardsSoft});
            }
        });
        // A special play doesn't travel: the cards jump to their targets enlarged and half
        // transparent, wait 0.1, then shrink into place.
        if (special) {
            sprite->runAction(stage::Sequence::create({
                stage::Spawn::create({stage::MoveTo::create(0, target), stage::ScaleTo::create(0, 2.55f),
                                      stage::FadeTo::create(0, 128)}),
                stage::DelayTime::create(0.1f),
                stage::Spawn::create({stage::FadeTo::create(duration, 255),
                                      stage::EaseBackIn::create(stage::ScaleTo::create(duration, 1))}),
                land,
            }));
        } else {
            // Growing ends 0.15 before the move does, so `duration` must be longer than that. At
            // 0.4 the card is largest at 0.25, arrives at 0.4 and is down to size at 0.65.
            sprite->runAction(stage::Sequence::create({
                stage::Spawn::create({stage::MoveTo::create(duration, target),
                                      stage::ScaleTo::create(duration - 0.15f, 1.55f)}),
                stage::EaseBackIn::create(stage::ScaleTo::create(0.25f, 1)),
                land,
            }));
        }
        addChild(sprite);
    }
}

void PlayCardContainer::onNodeLoaded(stage::Node* /*node*/,
                                     stage::scenefile::NodeLoader* /*loader*/) {}

bool PlayCardContainer::assignMember(stage::Ref* /*target*/, std::string_view /*name*/,
                                     stage::Node* /*node*/) {
    // No scene file member is claimed here, so every name gets false.
    return false;
}

stage::scenefile::ClickHandler PlayCardContainer::resolveClickSelector(
    stage::Ref* /*target*/, std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
