/*
 * Runs the user's seat: touches select cards in the hand, the play and pass buttons send moves,
 * and controller events bring the hand, buttons and effects into line with the game. The events
 * set turnActive_, which gates both buttons, and quickSelectArmed_, which lets one touch complete
 * a whole move. Selection changes go through selectCard and unselectCard, which recheck the play
 * button. Ending a turn clears both flags before the move goes out. Leaving the scene stops the
 * idle timer and unregisters the events.
 */
#include "interfaces/game-scene/nodes/UserPlayer.h"

#include "UXAssert.h"
#include "UXData.h"
#include "UXDataHandler.h"
#include "UXNodeUtils.h"
#include "UXUiWidgetCallback.h"
#include "common/Emotion.h"
#include "common/EmotionUtils.h"
#include "common/LanguageSwitcher.h"
#include "common/MemberBinding.h"
#include "components/DataIds.h"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/TableSounds.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/events/Event.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scheduler/Scheduler.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Director.h"
#include "stage/ui/Button.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <random>

namespace kartoval {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::Checker;
using engine::thirteen::Generator;
using engine::thirteen::PointMode;

namespace {

constexpr const char* ClassName = "UserPlayer";
// Tag of the scaling action; the rocking one uses the next number, so PulseTag + 1 has to stay
// free on the node as well.
constexpr int PulseTag = 0x5350;

// The shortest double sequence is three pairs, so 6, 8, 10 and 12 cards pass while 4 and 7 do not.
bool isDoubleSequenceCount(engine::SizeType count) {
    return count >= 6 && count % 2 == 0;
}

bool isFourOfAKind(const CardCollection& cards) {
    return Checker::isFourOfAKind(engine::getCards<engine::MaxCardsPerPlayer>(cards));
}

bool isDoubleSequence(const CardCollection& cards) {
    return Checker::isDoubleSequence(engine::getCards<engine::MaxCardsPerPlayer>(cards));
}

// The hand's fours of a kind and double sequences (default rule), each as found.
std::vector<CardCollection> specialCombinationsOf(const CardCollection& hand) {
    // Combinations may share cards. That suits both uses of the list, one testing only whether it
    // is empty and the other merging the masks.
    std::vector<CardCollection> found;
    const Generator generator(hand);
    generator.findFoaks([&](const CardCollection& each) { found.push_back(each); },
                        engine::thirteen::find_all_tag{});
    generator.findDoubleSequences([&](const CardCollection& each) { found.push_back(each); },
                                  engine::thirteen::find_all_tag{},
                                  [](engine::SizeType n) { return isDoubleSequenceCount(n); });
    return found;
}

// Scale 1.1 and back over a second, and a rock of 5 degrees, for ever.
void runPulse(stage::Node* node) {
    // Stopping both tagged actions first leaves one pair running however often this is called, and
    // other actions on the node go on.
    node->stopActionByTag(PulseTag);
    node->stopActionByTag(PulseTag + 1);
    auto* scale = stage::RepeatForever::create(stage::Sequence::create(
        {stage::ScaleTo::create(0.5f, 1.1f), stage::ScaleTo::create(0.5f, 1.0f)}));
    scale->setTag(PulseTag);
    auto* rock = stage::RepeatForever::create(stage::Sequence::create(
        {stage::RotateTo::create(0.3f, 5), stage::RotateTo::create(0.3f, -5)}));
    rock->setTag(PulseTag + 1);
    node->runAction(scale);
    node->runAction(rock);
}

// Ends every action on the node, not just the tagged pair. Scale and rotation are then set back,
// because a pulse stopped midway leaves the node enlarged and tilted.
void stopPulse(stage::Node* node) {
    node->stopAllActions();
    node->setScale(1);
    node->setRotation(0);
}

} // namespace

// Returns null when the allocation or the initialisation fails. On success the player is
// autoreleased, so a caller that wants to keep it has to add it to a parent or retain it.
UserPlayer* UserPlayer::create(PointMode mode) {
    auto* player = new (std::nothrow) UserPlayer();
    if (player && player->initWithParams(mode)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

UserPlayer::UserPlayer() = default;

UserPlayer::~UserPlayer() {
    // The listener is missing when initialisation failed early. Its callbacks capture this player,
    // so the dispatcher must let go of it before the player is gone.
    if (touchListener_) {
        stage::Director::getInstance().getEventDispatcher().removeEventListener(touchListener_.get());
    }
}

bool UserPlayer::initWithParams(PointMode mode) {
    if (!Widget::init()) {
        return false;
    }
    dataHandler_ = std::make_unique<ux::DataHandler>(ux::DataHandler::LowestPriority);
    dataHandler_->setCallback([this](unsigned id, const std::string&, const std::string& value) {
        if (id == data::Language) {
            // The language arrives as text, and strtoul gives 0 for text without a leading number,
            // which updateActionButton takes as Vietnamese.
            updateActionButton(static_cast<unsigned int>(std::strtoul(value.c_str(), nullptr, 10)));
        }
    });
    setPositionType(stage::ui::PositionType::Percent);
    // Bottom centre, half of the width and none of the height, until show switches to absolute
    // positions.
    setPositionPercent({0.5f, 0.0f});
    // Several effects below, such as the idle emotion and the automatic selection, run for seat 0
    // only.
    setPlayerIndex(0);
    setRegistered(false);
    setPointMode(mode);
    sortOrder_ = 0;
    touchListener_ = stage::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one that selects a card can still reach other listeners.
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        return onTouchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](stage::Touch* touch, stage::Event*) {
        onTouchMoved(touch);
    };
    // Cards are toggled when a touch begins or moves, which leaves nothing to do at its end. A
    // cancelled touch does not undo the selection it made.
    touchListener_->onTouchEnded = [](stage::Touch*, stage::Event*) {};
    touchListener_->onTouchCancelled = [](stage::Touch*, stage::Event*) {};
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    return true;
}

// Reads the listener itself, so it follows the switching done by the new-game, game-over and
// refresh handlers, and is false before initialisation.
bool UserPlayer::isTouchEnabled() const {
    return touchListener_ && touchListener_->isEnabled();
}

void UserPlayer::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    if (cardSpriteCollection_) {
        cardSpriteCollection_->setMaxWidth(0.68f * window.width);
        cardSpriteCollection_->setMaxDelta(50);
    }
    if (pointsLabel_) {
        pointsLabel_->setVisible(false);
    }
    const PointMode mode = getPointMode();
    if (avatarSprite_) {
        avatarSprite_->setVisible(mode == PointMode::Score);
    }
    if (moneyAvatarSprite_) {
        moneyAvatarSprite_->setVisible(mode == PointMode::CountCard);
    }
    // From here on avatarSprite_ names the money avatar in this mode, so setMoney reaches the one
    // on screen. This must follow the visibility lines above: done earlier, it would lose the
    // score avatar before that one was hidden.
    if (mode == PointMode::CountCard) {
        avatarSprite_ = moneyAvatarSprite_;
    }
    if (handSprite_) {
        handSprite_->setVisible(false);
    }
    updateActionButton(static_cast<unsigned int>(ux::get<LanguageInfo>()));
    correctLeftEdge();
}

// Moves the seat's parts right by one common amount when the money avatar sits too far left. In a
// window 800 wide, an avatar 100 wide at x = -400 gives d = -350 - (60 - 400) = -10, so the parts
// move 10 to the right. At x = -390 d is 0 and nothing moves.
void UserPlayer::correctLeftEdge() {
    if (!moneyAvatarSprite_) {
        return;
    }
    const float window = stage::Director::getInstance().getWinSize().width;
    const float x = moneyAvatarSprite_->getPosition().x;
    const float w = moneyAvatarSprite_->getContentSize().width;
    const float d = x + 50 - (w / 2 + 10 - window / 2);
    if (d >= 0) {
        return;
    }
    std::vector<stage::Node*> parts = {cardSpriteCollection_, avatarSprite_, moneyAvatarSprite_,
                                       pointsLabel_, emotionContainer_, handSprite_,
                                       specialCombinationIndicator_, luckyStar_};
    std::vector<stage::Node*> moved;
    for (stage::Node* part : parts) {
        // In card-count mode the two avatar members name the same node, which would be shifted
        // twice without this check.
        if (part && std::find(moved.begin(), moved.end(), part) == moved.end()) {
            part->setPosition(part->getPosition() - stage::Vec2{d, 0});
            moved.push_back(part);
        }
    }
}

void UserPlayer::updateActionButton(unsigned int language) {
    // Language 0 takes the Vietnamese textures and every other number the English ones.
    const bool vietnamese = language == 0;
    if (passButton_) {
        passButton_->loadNormalTexture(vietnamese ? "btn-pass-vi.png" : "btn-pass-en.png",
                                       stage::ui::TextureKind::SpriteFrame);
    }
    if (playButton_) {
        playButton_->loadNormalTexture(vietnamese ? "btn-play-vi.png" : "btn-play-en.png",
                                       stage::ui::TextureKind::SpriteFrame);
    }
}

void UserPlayer::setProfile(const PlayerProfile& profile) {
    PlayerProtocol::setProfile(profile);
    // Where both members name one node, it simply receives the same profile twice.
    for (AvatarSprite* avatar : {avatarSprite_, moneyAvatarSprite_}) {
        if (avatar) {
            avatar->setProfile(profile);
        }
    }
}

void UserPlayer::show() {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    // The percent position set at initialisation has to be given up first, because the rise works
    // in points: it starts 50 below the bottom edge and moves up by 50 to height 0. The hand waves
    // once the rise is done.
    setPositionType(stage::ui::PositionType::Absolute);
    setPosition({window.width / 2, -50});
    auto* rise = stage::EaseElasticOut::create(stage::MoveBy::create(0.1f, {0, 50}), 1);
    CardSpriteCollection* hand = cardSpriteCollection_;
    runAction(stage::Sequence::create({rise, stage::CallFunc::create([hand] {
                                           if (hand) {
                                               hand->playWavingAnimation();
                                           }
                                       })}));
    setVisible(true);
    updateLuckyStar(ux::get<data::DoublePointsInfo>());
}

void UserPlayer::hide() {
    setVisible(false);
}

void UserPlayer::setMoney(long long chips) {
    if (avatarSprite_) {
        avatarSprite_->setMoney(chips);
    }
}

void UserPlayer::setDebugEnabled(bool /*enabled*/) {}

stage::Vec2 UserPlayer::getDealingPosition() const {
    // World coordinates let a dealer that lives in another node convert the point into its own
    // space.
    return convertToWorldSpace(getAnchorPointInPoints());
}

void UserPlayer::updateLuckyStar(bool visible) {
    if (!luckyStar_) {
        return;
    }
    luckyStar_->setVisible(visible);
    // A new show replaces the running animation, so shows never pile up.
    runPulse(luckyStar_);
}

void UserPlayer::showChangedPoints(long long amount, bool gameGoesOn) {
    if (amount == 0 || !pointsLabel_) {
        return;
    }
    auto* label = dynamic_cast<PointsLabel*>(pointsLabel_->clone());
    if (!label) {
        return;
    }
    label->setVisible(true);
    label->setPoints(amount);
    label->setPosition(label->getPosition() + stage::Vec2{20, 0});
    label->setName(PointsLabelName);
    // While the game goes on the label fades and removes itself after 3 seconds. At the game's end
    // it stays in place until removePointsLabels clears it by its name.
    label->runAnimation(3, 15, gameGoesOn);
    addChild(label);
}

void UserPlayer::removePointsLabels() {
    // The template is named apart, and skipped, so it outlives its clones.
    ux::doRecursively(this, [this](stage::Node* node) {
        if (node != pointsLabel_ && node->getName() == PointsLabelName) {
            node->removeFromParentAndCleanup(true);
        }
    });
}

void UserPlayer::onDealingCardStarted() {
    if (handSprite_) {
        handSprite_->setVisible(false);
    }
    removePointsLabels();
}

void UserPlayer::onCardDealt(engine::SizeType /*seat*/, const Card& /*card*/) {}

void UserPlayer::onDealingCardFinished() {}

void UserPlayer::onExit() {
    Widget::onExit();
    // The idle timer and the listeners both work on this player's nodes, so neither may go on once
    // it has left the scene.
    stopEffectWaitingTooLong();
    unregisterEvents();
}

// ---- touches

int UserPlayer::spriteIndexAt(stage::Touch* touch) const {
    if (!cardSpriteCollection_) {
        return -1;
    }
    const auto& sprites = cardSpriteCollection_->getCardSprites();
    // The search runs from the last card to the first, so where cards overlap the later one wins.
    // The touch is converted into each card's own space, which takes a raised or turned card into
    // account. A point exactly on an edge does not count as a hit.
    for (int i = static_cast<int>(sprites.size()) - 1; i >= 0; --i) {
        const stage::Vec2 local = sprites[i]->convertToNodeSpace(touch->getLocation());
        const stage::Size size = sprites[i]->getContentSize();
        if (local.x > 0 && local.y > 0 && local.x < size.width && local.y < size.height) {
            return i;
        }
    }
    return -1;
}

void UserPlayer::toggleCard(CardSprite* sprite) {
    playTableSound(SoundEffect::ButtonClick);
    if (sprite->isSelected()) {
        unselectCard(sprite, SelectSeconds, SelectRise);
    } else {
        selectCard(sprite, SelectSeconds, SelectRise);
    }
}

bool UserPlayer::onTouchBegan(stage::Touch* touch) {
    if (!ux::isActuallyVisible(this) || !cardSpriteCollection_) {
        return false;
    }
    const auto& sprites = cardSpriteCollection_->getCardSprites();
    // One flag per card of the current hand tells that the finger is on it. onTouchMoved relies on
    // the flags so as not to toggle a card again until the finger has left it.
    touchedFlags_.assign(sprites.size(), false);
    const int hit = spriteIndexAt(touch);
    if (hit < 0) {
        return false;
    }
    touchedFlags_[hit] = true;
    toggleCard(sprites[hit]);
    // Works once each time a turn arms it: the touch just handled is filled up to a whole move.
    // Returning false ends the tracking of this touch, so sliding on cannot toggle the cards that
    // were just selected.
    if (quickSelectArmed_) {
        quickSelectArmed_ = false;
        quickSelect();
        return false;
    }
    return true;
}

void UserPlayer::onTouchMoved(stage::Touch* touch) {
    if (!ux::isActuallyVisible(this) || !cardSpriteCollection_) {
        return;
    }
    const stage::Vec2 delta = touch->getDelta();
    constexpr float epsilon = std::numeric_limits<float>::epsilon();
    // A move event without real movement is ignored.
    if (std::fabs(delta.x) < epsilon && std::fabs(delta.y) < epsilon) {
        return;
    }
    const auto& sprites = cardSpriteCollection_->getCardSprites();
    const int hit = spriteIndexAt(touch);
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i) {
        // The flags were sized when the touch began, and the hand may have been replaced since.
        // Cards without a flag are left alone.
        if (i >= static_cast<int>(touchedFlags_.size())) {
            continue;
        }
        if (i == hit) {
            // A card toggles as the finger enters it. With cards 3 and 4 unselected, a slide from
            // 3 to 4 and back toggles 3, 4 and then 3 again, which leaves only 4 selected.
            if (!touchedFlags_[i]) {
                toggleCard(sprites[i]);
            }
            touchedFlags_[i] = true;
        } else {
            touchedFlags_[i] = false;
        }
    }
}

void UserPlayer::selectCard(CardSprite* sprite, float duration, float distance) {
    // Without this return, selecting a card twice would raise it twice, as the move is relative.
    if (sprite->isSelected()) {
        return;
    }
    // The flag has to change before the play button is rechecked, because the selection is read
    // from the hand again on the next line.
    sprite->setSelected(true);
    updatePlayingState(turnActive_, getSelectedCardCollection());
    // With a duration of 0 the card is only marked and does not move at all.
    if (duration > 0) {
        sprite->runAction(stage::MoveBy::create(duration, {0, distance}));
    }
}

void UserPlayer::unselectCard(CardSprite* sprite, float duration, float distance) {
    if (!sprite->isSelected()) {
        return;
    }
    sprite->setSelected(false);
    updatePlayingState(turnActive_, getSelectedCardCollection());
    if (duration > 0) {
        // Undoes a relative move, so the distance has to be the one the card was raised by, or the
        // card ends up off its line.
        sprite->runAction(stage::MoveBy::create(duration, {0, -distance}));
    }
}

// Completes the selection to the first possible move that contains it, and does nothing when no
// move does. It needs cardSpriteCollection_, which onTouchBegan has checked.
void UserPlayer::quickSelect() {
    const CardCollection selected = getSelectedCardCollection();
    for (const auto& move : getPossibleMoves()) {
        const CardCollection& cards = move.getCollection();
        // A move fits when it holds every selected card: with the selection 0110, the move 1110
        // fits and 1010 does not. An empty selection fits any move, so the first one is taken.
        if ((cards.getMask() & selected.getMask()) != selected.getMask()) {
            continue;
        }
        for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
            if (cards.contain(sprite->getCard())) {
                // Cards already selected are skipped inside selectCard, so only the missing ones
                // rise.
                selectCard(sprite, SelectSeconds, SelectRise);
            }
        }
        return;
    }
}

// Selects a four of a kind or double sequence that answers twos or a bomb on the table. For other
// tables nothing is selected, and the same holds when there is at most one possible move.
void UserPlayer::autoSelectSpecialCombination(const CardCollection& table) {
    const auto moves = getPossibleMoves();
    if (moves.size() <= 1 || !cardSpriteCollection_) {
        return;
    }
    const engine::CardVector tableCards = engine::getCards<engine::MaxCardsPerPlayer>(table);
    const bool singleTwo = Checker::isSingle(tableCards) && Checker::isTwos(table);
    const bool pairOfTwos = Checker::isPair(tableCards) && Checker::isTwos(table);
    const bool bomb = Checker::isBomb(table);
    const bool tableFour = Checker::isFourOfAKind(tableCards);
    const bool tableDouble = Checker::isDoubleSequence(tableCards);
    const auto matches = [&](const CardCollection& move) {
        const bool four = isFourOfAKind(move);
        const bool doubles = isDoubleSequence(move);
        const auto size = move.getSize();
        // A single two is answered by any four of a kind or any double sequence.
        if (singleTwo) {
            return doubles || four;
        }
        // A pair of twos needs a four of a kind or a double sequence of exactly 8 cards, so one of
        // 6 does not match.
        if (pairOfTwos) {
            return four || (doubles && size == 8);
        }
        // Three pairs on the table give way to a greater three pairs, any four pairs or any four
        // of a kind.
        if (bomb && tableDouble && table.getSize() == 6) {
            return (doubles && size == 6 && Checker::isGreaterThan(move, table)) ||
                   (doubles && size == 8) || four;
        }
        // Against four pairs only a greater four pairs matches, and a four of a kind does not.
        if (bomb && tableDouble && table.getSize() == 8) {
            return doubles && size == 8 && Checker::isGreaterThan(move, table);
        }
        // A four of a kind is answered by a greater one or by any four pairs.
        if (bomb && tableFour) {
            return (four && Checker::isGreaterThan(move, table)) || (doubles && size == 8);
        }
        return false;
    };
    // The first match in the order of getPossibleMoves is taken, with no search for a cheaper one.
    // Moves without cards are skipped.
    for (const auto& move : moves) {
        const CardCollection& cards = move.getCollection();
        if (cards.isEmpty() || !matches(cards)) {
            continue;
        }
        for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
            if (cards.contain(sprite->getCard())) {
                selectCard(sprite, SelectSeconds, SelectRise);
            }
        }
        return;
    }
}

std::vector<CardSprite*> UserPlayer::getSelectedCardSprites() const {
    return cardSpriteCollection_ ? cardSpriteCollection_->getSelectedCardSprites()
                                 : std::vector<CardSprite*>{};
}

CardCollection UserPlayer::getSelectedCardCollection() const {
    return cardSpriteCollection_ ? cardSpriteCollection_->getSelectedCardCollection()
                                 : CardCollection();
}

// ---- buttons

namespace {
// Whether the controller still waits for this seat: a move sent for a seat
// that is not to move (a tap landing after the turn went on) is dropped.
bool isToMove(engine::SizeType seat) {
    const auto* controller = activeThirteenController();
    if (!controller) {
        return false;
    }
    const auto& state = controller->getCurrentState();
    return !state.isOver() && state.getNextPlayerIndex() == seat;
}
} // namespace

void UserPlayer::endTurn() {
    // Both flags are cleared before commonTail, which draws the buttons, the border and the arrow
    // from turnActive_.
    turnActive_ = false;
    quickSelectArmed_ = false;
    commonTail();
}

void UserPlayer::onPlayButtonPressed() {
    // The selection is copied here, before the turn ends and the sprites leave the hand. Without a
    // hand it is empty, so the code after the check can count on cardSpriteCollection_.
    const CardCollection selection = getSelectedCardCollection();
    if (selection.isEmpty() || !turnActive_ || !isToMove(getPlayerIndex())) {
        return;
    }
    if (!verify(selection)) {
        UX_ASSERT_MSG(false, "playCardSprites");
    }
    // The buttons go dark before the move leaves, so a second tap in the
    // same frame finds no turn.
    endTurn();
    play(selection);
    // The selected sprites come as a list of their own, so taking cards out of the hand does not
    // disturb the loop.
    for (CardSprite* sprite : getSelectedCardSprites()) {
        cardSpriteCollection_->removeCard(sprite->getCard());
    }
    // Closes the gaps over half a second.
    cardSpriteCollection_->rearrange(0.5f, CardSpriteCollection::getDefaultCardComparator(), true);
}

void UserPlayer::onPassButtonPressed() {
    // The click sounds even when the tap is then dropped.
    playTableSound(SoundEffect::ButtonClick);
    if (!turnActive_ || !isToMove(getPlayerIndex())) {
        return;
    }
    // As with a play, the turn ends before the pass is sent, so a repeated tap stops at the check
    // above.
    endTurn();
    pass();
}

void UserPlayer::sortCards() {
    if (!cardSpriteCollection_) {
        return;
    }
    for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
        unselectCard(sprite, SelectSeconds, SelectRise);
    }
    // Steps through 0, 1, 2 and back to 0. As the order starts at 0, the first press sorts by
    // order 1.
    sortOrder_ = (sortOrder_ + 1) % 3;
    cardSpriteCollection_->sort(static_cast<SortOrder>(sortOrder_));
}

// ---- what the seat shows

void UserPlayer::updatePlayingState(bool active, const CardCollection& selection) {
    if (playButton_) {
        // The button shows only during the user's turn, and a tap works only for a selection that
        // verify accepts. While it is hidden its enabled state is left as it was.
        playButton_->setVisible(active);
        if (active) {
            playButton_->setEnabled(!selection.isEmpty() && verify(selection));
        }
    }
    for (AvatarSprite* avatar : {avatarSprite_, moneyAvatarSprite_}) {
        if (!avatar) {
            continue;
        }
        if (active) {
            avatar->showBorder();
        } else {
            avatar->hideBorder();
        }
    }
}

void UserPlayer::updateActionIndicator(bool active) {
    if (!active) {
        if (actionIndicator_) {
            actionIndicator_->setVisible(false);
        }
        return;
    }
    // A single legal move is treated as the pass, so the arrow then points at the pass button, and
    // otherwise at the play button.
    stage::ui::Button* target = getLegalMoves().size() == 1 ? passButton_ : playButton_;
    if (!target) {
        return;
    }
    // The arrow is made on first use and kept from then on, hidden between turns.
    if (!actionIndicator_) {
        actionIndicator_ = stage::Sprite::createWithSpriteFrameName("indicator-arrow.png");
        if (!actionIndicator_) {
            return;
        }
        actionIndicator_->setScale(0.4f);
        // The width scales from 0.4 to -0.4 and back while the height stays, so the arrow seems to
        // spin round its vertical axis once a second.
        actionIndicator_->runAction(stage::RepeatForever::create(stage::Sequence::create(
            {stage::ScaleTo::create(0.5f, -0.4f, 0.4f), stage::ScaleTo::create(0.5f, 0.4f, 0.4f)})));
        addChild(actionIndicator_.get());
    }
    actionIndicator_->setVisible(true);
    // Placed anew on every call, since the target can change from one turn to the next.
    actionIndicator_->setPosition(target->getPosition() + stage::Vec2{0, 30});
}

// Brings the buttons, the border and the arrow into line with turnActive_. The next-turn, play and
// pass handlers call it after they have set the flag.
void UserPlayer::commonTail() {
    updatePlayingState(turnActive_, getSelectedCardCollection());
    if (passButton_) {
        passButton_->setVisible(turnActive_);
    }
    updateActionIndicator(turnActive_);
}

void UserPlayer::updateCardSpriteCollection(const CardCollection& hand) {
    if (!cardSpriteCollection_) {
        return;
    }
    cardSpriteCollection_->setCardCollection(hand);
    // A time of 0 lays the new hand out at once, unlike the half second used after a play.
    cardSpriteCollection_->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
}

void UserPlayer::updateSpecialCombinationIndicator(const CardCollection& hand) {
    if (!specialCombinationIndicator_) {
        return;
    }
    specialCombinationIndicator_->setVisible(!hand.isEmpty() &&
                                             !specialCombinationsOf(hand).empty());
}

void UserPlayer::updateSpecialCombinationIndicatorAnimation(const CardCollection& hand,
                                                            const CardCollection& table) {
    // A hidden indicator needs no animation, which also saves the search through the moves.
    if (!specialCombinationIndicator_ || !specialCombinationIndicator_->isVisible()) {
        return;
    }
    bool playable = false;
    Generator(hand, table).findLegalMoves(
        [&](const CardCollection& move) {
            // One four of a kind or double sequence among the legal moves is enough to start the
            // pulse.
            playable = playable || isFourOfAKind(move) || isDoubleSequence(move);
        },
        engine::thirteen::find_all_tag{});
    if (playable) {
        runPulse(specialCombinationIndicator_);
    } else {
        stopPulse(specialCombinationIndicator_);
    }
}

void UserPlayer::stopSpecialCombinationIndicatorAnimation() {
    if (specialCombinationIndicator_) {
        stopPulse(specialCombinationIndicator_);
    }
}

void UserPlayer::blinkSpecialCombinations(const CardCollection& hand) {
    if (hand.isEmpty() || !cardSpriteCollection_) {
        return;
    }
    std::uint64_t mask = 0;
    for (const CardCollection& each : specialCombinationsOf(hand)) {
        // Merging the masks counts a card once even if it belongs to several combinations, so it
        // gets one highlight.
        mask |= each.getMask();
    }
    const CardCollection special(mask);
    for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
        if (!special.contain(sprite->getCard())) {
            continue;
        }
        // A highlight from an earlier call may still be running, and removing it by name keeps one
        // per card.
        sprite->removeChildByName(CardSprite::HighlightName);
        stage::Sprite* light = stage::Sprite::createWithSpriteFrameName("card-hilight.png");
        if (!light) {
            continue;
        }
        light->setName(CardSprite::HighlightName);
        // Hidden through the wait of a second; then it blinks three times within a second and
        // removes itself, 2 seconds after it was added.
        light->setVisible(false);
        light->setAnchorPoint({0.5f, 0.5f});
        const stage::Size size = sprite->getContentSize();
        light->setPosition({size.width / 2, size.height / 2});
        light->runAction(stage::Sequence::create({stage::DelayTime::create(1),
                                                  stage::Blink::create(1, 3),
                                                  stage::RemoveSelf::create()}));
        sprite->addChild(light);
    }
}

// The period also serves as the first delay, so the sound and the angry emotion come after a full
// wait and then repeat until stopEffectWaitingTooLong removes the timer by its key.
void UserPlayer::doEffectWaitingTooLong() {
    schedule(
        [this](float) {
            playTableSound(SoundEffect::LauBaCoLuon);
            EmotionUtils::showEmotionSprite(*emotions::Angry, emotionContainer_, {0, 0},
                                            EmotionSeconds);
        },
        IdleEmotionKey, IdleSeconds, stage::Scheduler::Forever, IdleSeconds);
}

void UserPlayer::stopEffectWaitingTooLong() {
    unschedule(IdleEmotionKey);
}

void UserPlayer::doEffectAlmostCong() {
    const auto* controller = activeThirteenController();
    if (!controller) {
        return;
    }
    const auto& state = controller->getCurrentState();
    // The worried emotion needs two things: seat 0 still holds all 13 cards, and another seat has
    // fewer than 4 left. With 13 against 5, 3 and 9, the seat holding 3 sets it off.
    if (state.getCollection(0).getSize() != 13) {
        return;
    }
    bool someoneNearlyOut = false;
    for (unsigned seat = 1; seat < 4; ++seat) {
        someoneNearlyOut = someoneNearlyOut || state.getCollection(seat).getSize() < 4;
    }
    if (!someoneNearlyOut) {
        return;
    }
    // The table holds the addresses of the emotion pointers, so each pointer is read when it is
    // shown and not when the table is built.
    static const std::array<const Emotion* const*, 6> Worried = {
        &emotions::Cry, &emotions::Cry_2, &emotions::GG, &emotions::Oops, &emotions::Sweat,
        &emotions::ChongMat};
    // Seeded on the first call and kept, so later calls continue the same random sequence.
    static std::mt19937 generator{std::random_device("/dev/urandom")()};
    std::uniform_int_distribution<size_t> pick(0, Worried.size() - 1);
    EmotionUtils::showEmotionSprite(**Worried[pick(generator)], emotionContainer_, {0, 0},
                                    EmotionSeconds);
}

void UserPlayer::updateStoredMoney() {
    // Only card-count mode shows stored chips.
    if (getPointMode() == PointMode::CountCard) {
        setMoney(ux::get<data::MoneyInfo>(static_cast<unsigned int>(getPlayerIndex())));
    }
}

// ---- events

void UserPlayer::registerEvents() {
    using namespace engine::thirteen;
    listenerList_->addListener<NewGameListener>(
        [this](unsigned, const Array<CardCollection>& hands) {
            // The game-over handler switched touches off, so a new game has to switch them on
            // again.
            touchListener_->setEnabled(true);
            turnActive_ = false;
            const auto seat = getPlayerIndex();
            // A seat number past the dealt hands gives an empty hand instead of reading beyond the
            // array.
            const CardCollection hand = seat < hands.size() ? hands[seat] : CardCollection();
            updateSpecialCombinationIndicator(hand);
            updateCardSpriteCollection(hand);
            // The highlights are attached to the card sprites, so the new hand must already be in
            // place.
            blinkSpecialCombinations(hand);
            if (playButton_) {
                playButton_->setVisible(false);
            }
            if (passButton_) {
                passButton_->setVisible(false);
            }
            updatePlayingState(false, {});
            updateStoredMoney();
            removePointsLabels();
            if (cardSpriteCollection_) {
                for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
                    sprite->setState(CardState::FaceUp);
                    sprite->setColor(stage::Color3B::white());
                }
            }
        },
        0);
    listenerList_->addListener<RoundOpeningListener>(
        [this](unsigned seat, const CardCollection&) {
            if (isOwn(seat)) {
                // The opener has no cards to beat, so this handler does not arm the quick
                // selection, and the pass button and the arrow are hidden below whichever seat
                // opens.
                turnActive_ = true;
                updatePlayingState(true, getSelectedCardCollection());
            } else {
                updatePlayingState(turnActive_, getSelectedCardCollection());
            }
            if (passButton_) {
                passButton_->setVisible(false);
            }
            if (actionIndicator_) {
                actionIndicator_->setVisible(false);
            }
            if (handSprite_) {
                handSprite_->setVisible(false);
            }
        },
        0);
    listenerList_->addListener<NextTurnListener>(
        [this](unsigned seat, bool passed, const CardCollection& hand, const CardCollection& table) {
            if (isOwn(seat)) {
                // With `passed` set and one legal move left, the seat passes by itself without
                // waiting for a tap. The flags are cleared first, so the turn is already closed
                // when the pass goes out.
                if (passed && getLegalMoves().size() == 1) {
                    turnActive_ = false;
                    quickSelectArmed_ = false;
                    pass();
                } else {
                    turnActive_ = true;
                    // The next touch on a card may now complete a whole move.
                    quickSelectArmed_ = true;
                    updateSpecialCombinationIndicatorAnimation(hand, table);
                    if (seat == 0) {
                        autoSelectSpecialCombination(table);
                    }
                }
            }
            commonTail();
            if (seat == 0 && isOwn(seat)) {
                playTableSound(SoundEffect::YourTurn);
                doEffectWaitingTooLong();
                doEffectAlmostCong();
            }
        },
        0);
    listenerList_->addListener<PlayListener>(
        [this](unsigned seat, const CardCollection&, const CardCollection&,
               const CardCollection& left) {
            if (isOwn(seat)) {
                turnActive_ = false;
                quickSelectArmed_ = false;
                // Judged by the cards that are left, so the indicator goes once the last special
                // combination has been played.
                updateSpecialCombinationIndicator(left);
                stopSpecialCombinationIndicatorAnimation();
                if (seat == 0) {
                    stopEffectWaitingTooLong();
                }
            }
            commonTail();
        },
        0);
    listenerList_->addListener<PassListener>(
        [this](unsigned seat, const CardCollection& hand) {
            if (isOwn(seat)) {
                turnActive_ = false;
                quickSelectArmed_ = false;
                updateSpecialCombinationIndicator(hand);
                stopSpecialCombinationIndicatorAnimation();
                const auto& sprites = cardSpriteCollection_ ? cardSpriteCollection_->getCardSprites()
                                                            : std::vector<CardSprite*>{};
                if (handSprite_ && !sprites.empty()) {
                    // With 13 cards this is index 6, the exact middle; with 4 it is index 1, the
                    // left of the two in the middle.
                    CardSprite* middle = sprites[(sprites.size() - 1) / 2];
                    const stage::Size size = middle->getContentSize();
                    // The centre of the card goes through world space, because the card and this
                    // player measure positions in different spaces.
                    handSprite_->setPosition(convertToNodeSpace(
                        middle->convertToWorldSpace({size.width / 2, size.height / 2})));
                    handSprite_->setVisible(true);
                }
                playTableSound(SoundEffect::Pass);
            }
            commonTail();
            if (seat == 0 && isOwn(seat)) {
                stopEffectWaitingTooLong();
                if (playLongStraight_) {
                    showEmotion(-2);
                }
            }
        },
        0);
    // Touches stay off until a new game starts or a refresh brings a state that is not over.
    listenerList_->addListener<GameOverListener>([this] { touchListener_->setEnabled(false); }, 0);
    listenerList_->addListener<RefreshListener>([this](const State& state) { onRefresh(state); },
                                                0);
    listenerList_->addListener<PointsChangedListener>(
        [this](unsigned seat, float points, float change, const State&) {
            onPointsChanged(seat, points, change);
        },
        0);
    setRegistered(true);
}

void UserPlayer::onRefresh(const engine::thirteen::State& state) {
    const auto seat = getPlayerIndex();
    // The state is read for four seats, so a player without a valid seat number shows nothing.
    if (seat >= 4) {
        return;
    }
    // A load or an undo from the game's end gives the hand back to the user.
    touchListener_->setEnabled(!state.isOver());
    const CardCollection& hand = state.getCollection(seat);
    if (state.getNextPlayerIndex() == seat && !state.isOver()) {
        turnActive_ = true;
        // Opening a round leaves nothing to beat, so neither the quick selection nor the pulse is
        // wanted. When following, both depend on the collection now winning.
        if (state.isNewRound()) {
            stopSpecialCombinationIndicatorAnimation();
            quickSelectArmed_ = false;
        } else {
            quickSelectArmed_ = true;
            updateSpecialCombinationIndicatorAnimation(hand, state.getWinningCollection());
        }
    } else {
        turnActive_ = false;
        quickSelectArmed_ = false;
    }
    // The pass button and the arrow appear only when following, the same rule the round-opening
    // handler keeps.
    const bool passShown = turnActive_ && !state.isNewRound();
    if (passButton_) {
        passButton_->setVisible(passShown);
    }
    updatePlayingState(turnActive_, getSelectedCardCollection());
    updateActionIndicator(passShown);
    updateSpecialCombinationIndicator(hand);
    updateCardSpriteCollection(hand);
    updateStoredMoney();
    // The label fades away while the game goes on and stays once it is over.
    showChangedPoints(getChangedMoney(state.getPoints(seat), getPointMode()), !state.isOver());
    if (seat == 0) {
        // Runs after the hand has been replaced, since the highlights go onto the new sprites.
        blinkSpecialCombinations(hand);
    }
}

// ---- scene-file hooks

stage::scenefile::ClickHandler UserPlayer::resolveClickSelector(stage::Ref* /*target*/,
                                                                std::string_view selector) {
    if (selector == "onPlayButtonPressed") {
        // The member call is handed to UiWidgetCallback as the active click callback, and what is
        // returned is the shared dummy function. An unknown selector yields an empty handler and
        // leaves the active callback untouched.
        ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
            [this](stage::Ref*) { onPlayButtonPressed(); });
    } else if (selector == "onPassButtonPressed") {
        ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
            [this](stage::Ref*) { onPassButtonPressed(); });
    } else {
        return {};
    }
    return &ux::detail::DummyRef::dummyFunction;
}

bool UserPlayer::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    // Members are bound only when the scene file names this player as the target.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("arrangeButton_", name)) {
        return bindMember<stage::ui::Button>(arrangeButton_, node, ClassName, name);
    }
    if (isMemberNamed("playButton_", name)) {
        return bindMember<stage::ui::Button>(playButton_, node, ClassName, name);
    }
    if (isMemberNamed("passButton_", name)) {
        return bindMember<stage::ui::Button>(passButton_, node, ClassName, name);
    }
    if (isMemberNamed("cardSpriteCollection_", name)) {
        return bindMember<CardSpriteCollection>(cardSpriteCollection_, node, ClassName, name);
    }
    if (isMemberNamed("avatarSprite_", name)) {
        return bindMember<AvatarSprite>(avatarSprite_, node, ClassName, name);
    }
    if (isMemberNamed("moneyAvatarSprite_", name)) {
        return bindMember<AvatarSprite>(moneyAvatarSprite_, node, ClassName, name);
    }
    if (isMemberNamed("pointsLabel_", name)) {
        return bindMember<PointsLabel>(pointsLabel_, node, ClassName, name);
    }
    if (isMemberNamed("emotionContainer_", name)) {
        return bindMember<stage::Node>(emotionContainer_, node, ClassName, name);
    }
    // This name and the two after it are compared directly and not through isMemberNamed, so the
    // scene file must spell them exactly like this.
    if (name == "handSprite") {
        return bindMember<stage::Sprite>(handSprite_, node, ClassName, name);
    }
    if (name == "specialCombinationIndicator") {
        return bindMember<stage::Sprite>(specialCombinationIndicator_, node, ClassName, name);
    }
    if (name == "luckyStar") {
        return bindMember<stage::Sprite>(luckyStar_, node, ClassName, name);
    }
    return false;
}

} // namespace kartoval
