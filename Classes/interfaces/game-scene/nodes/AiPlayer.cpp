/*
 * Turns the controller's game events into what one seat shows: its card counter, turn border, pass
 * mark, points and, once it finishes, its ranking and opened hand. The scene loader binds the
 * child nodes through assignMember, onNodeLoaded then hides the seat, and the first profile
 * reveals it. Live events change one aspect at a time, while a refresh rebuilds the seat from a
 * whole state through the same update helpers. A deal runs beside this with its own started, dealt
 * and finished calls. A child node that was not bound is skipped.
 */
#include "interfaces/game-scene/nodes/AiPlayer.h"

#include "UXData.h"
#include "UXDataHandler.h"
#include "UXNodeUtils.h"
#include "common/BindMember.h"
#include "components/DataIds.h"
#include "engine/core/Description.hpp"
#include "engine/thirteen/Fragmentor.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/thirteen/Points.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "interfaces/game-scene/TableSounds.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "interfaces/game-scene/nodes/SeatPointsLabels.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Director.h"
#include "stage/ui/Text.h"

#include <array>
#include <new>
#include <string>
#include <vector>

namespace kartoval {

using engine::core::CardCollection;
using engine::thirteen::InstantWin;
using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;

namespace {

constexpr const char* ClassName = "AiPlayer";

// Where each seat's node stands, as a fraction of its parent.
constexpr std::array<stage::Vec2, 4> SeatAnchors = {
    stage::Vec2{0.5f, 0.0f}, stage::Vec2{1.0f, 0.5f}, stage::Vec2{0.5f, 1.0f},
    stage::Vec2{0.0f, 0.5f}};

// Same seat order as SeatAnchors: 0 bottom, 1 right, 2 top, 3 left. The two tables have to change
// together.
constexpr std::array<const char*, 4> SeatFiles = {
    "game-scene/BottomPlayer", "game-scene/RightPlayer", "game-scene/TopPlayer",
    "game-scene/LeftPlayer"};

// What counts as a special piece depends on the point mode, so the same hand can give different
// pieces at different tables.
std::vector<CardCollection> specialPiecesOf(PointMode mode, const CardCollection& hand) {
    using namespace engine::thirteen;
    switch (mode) {
    case PointMode::Score:
        return Fragmentor<points::ScorePoints>::find(hand);
    case PointMode::Casino:
        return Fragmentor<points::CasinoPoints>::find(hand);
    case PointMode::CountCard:
        return Fragmentor<points::CountCardPoints>::find(hand);
    }
    // Reached only by a mode value outside the enumerators; the hand then has no special pieces.
    return {};
}

// Every style other than 0 shares the royal background.
const char* counterBackgroundFrame(unsigned int backStyle) {
    return backStyle != 0 ? "number-bg-royal.png" : "number-bg-classic.png";
}

} // namespace

// The returned node is autoreleased, so the caller has to retain it or add it to a parent to keep
// it.
AiPlayer* AiPlayer::create(unsigned int seat, PointMode mode) {
    auto* player = new (std::nothrow) AiPlayer();
    if (player && player->initWithParams(seat, mode)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

// A seat of 4 or more makes at() throw std::out_of_range.
const char* AiPlayer::sceneFileOf(unsigned int seat) {
    return SeatFiles.at(seat);
}

AiPlayer::AiPlayer() = default;
AiPlayer::~AiPlayer() = default;

// Seat and mode must be set before the scene file is loaded onto the node, because onNodeLoaded
// reads both to place the seat and choose its avatar.
bool AiPlayer::initWithParams(unsigned int seat, PointMode mode) {
    if (!Widget::init()) {
        return false;
    }
    // The callback captures this; the node owns the handler, so the handler is destroyed along
    // with the object it calls.
    dataHandler_ = std::make_unique<ux::DataHandler>(ux::DataHandler::LowestPriority);
    dataHandler_->setCallback([this](unsigned id, const std::string&, const std::string& value) {
        onStoredValueWritten(id, value);
    });
    setPlayerIndex(seat);
    setCascadeColorEnabled(true);
    setPointMode(mode);
    return true;
}

// Expects the child nodes to be bound already; those bound after this call would miss their
// starting visibility and sizes.
void AiPlayer::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    const auto seat = getPlayerIndex();
    // Until the game gives the seat its face, it shows nothing: not the
    // file's stand-in portrait and name, nor an empty counter.
    setVisible(false);
    setPositionType(stage::ui::PositionType::Percent);
    // A seat outside 0 to 3 falls back to the bottom anchor instead of throwing.
    setPositionPercent(SeatAnchors.at(seat < 4 ? seat : 0));
    if (infoLabel_) {
        infoLabel_->setVisible(false);
        infoLabel_->enableOutline(stage::Color4B(0, 0, 0, 200), 2);
    }
    if (pointsLabel_) {
        pointsLabel_->setVisible(false);
    }
    // From here on avatarSprite_ is the avatar chosen for this point mode, and the rest of the
    // class talks only to that one.
    avatarSprite_ = AvatarSprite::chooseForMode(avatarSprite_, moneyAvatarSprite_, getPointMode());
    if (cardSpriteCollection_) {
        // The opened hand may take up 70% of the window's width, for example 700 of 1000.
        cardSpriteCollection_->setMaxWidth(0.7f * stage::Director::getInstance().getWinSize().width);
        cardSpriteCollection_->setMaxDelta(18);
        cardSpriteCollection_->setVisible(false);
    }
    if (cardSprite_) {
        cardSprite_->setVisible(false);
    }
    if (finishingAnimation_) {
        finishingAnimation_->setVisible(false);
    }
    updateCardSprite();
    updateCounterBackground(ux::get<data::CardBackStyleInfo>());
}

// Only the finish listener is added here, so a seat on the stage reacts to finishes even before
// registerEvents brings in the other events.
void AiPlayer::onEnter() {
    Widget::onEnter();
    registerFinishListener();
    updateRemainingCards(ux::get<data::ShowCardCountsInfo>());
}

// Leaving drops the seat's listeners. Entering again restores just the finish listener; the others
// need a new registerEvents call.
void AiPlayer::onExit() {
    unregisterEvents();
    Widget::onExit();
}

void AiPlayer::setProfile(const PlayerProfile& profile) {
    // Has to be read before the base call stores the profile. Only the first profile reveals the
    // seat; a later one must not bring back a seat that hide() put away.
    const bool first = getProfile() == nullptr;
    PlayerProtocol::setProfile(profile);
    if (first) {
        setVisible(true);
    }
    if (avatarSprite_) {
        avatarSprite_->setProfile(profile);
    }
}

void AiPlayer::show() {
    setVisible(true);
    // Seat 0 comes back without its card back; updateCounter shows it again at the next non-empty
    // hand.
    if (getPlayerIndex() == 0 && cardSprite_) {
        cardSprite_->setVisible(false);
    }
}

void AiPlayer::hide() {
    setVisible(false);
}

void AiPlayer::setMoney(long long chips) {
    if (avatarSprite_) {
        avatarSprite_->setMoney(chips);
    }
}

void AiPlayer::setDebugEnabled(bool enabled) {
    if (infoLabel_) {
        // updateCounterLabel keeps the description current even while the label is hidden, so
        // switching the display on shows the present hand at once.
        if (enabled) {
            infoLabel_->setString(handDescription_);
        }
        infoLabel_->setVisible(enabled);
    }
}

// The sprite's position is relative to its parent, so the parent does the conversion to world
// space. Without a placed sprite the seat's own origin is used.
stage::Vec2 AiPlayer::getDealingPosition() const {
    if (!cardSprite_ || !cardSprite_->getParent()) {
        return convertToWorldSpace({});
    }
    return cardSprite_->getParent()->convertToWorldSpace(cardSprite_->getPosition());
}

void AiPlayer::showChangedPoints(long long points, bool fade) {
    addChangedPointsLabel(this, pointsLabel_, points, fade, {});
}

void AiPlayer::removePointsLabels() {
    removeChangedPointsLabels(this, pointsLabel_);
}

// Called from both onEnter and registerEvents. The flag keeps the second call from adding another
// listener, which would handle every finish twice and double its sound.
void AiPlayer::registerFinishListener() {
    if (finishRegistered_) {
        return;
    }
    finishRegistered_ = true;
    listenerList_->addListener<engine::thirteen::FinishedListener>(
        [this](unsigned seat, PlayerRanking ranking, InstantWin kind, const CardCollection& hand) {
            finished(seat, ranking, kind, hand);
        },
        0);
}

void AiPlayer::unregisterEvents() {
    CardPlayer::unregisterEvents();
    // The flag must fall together with the listeners; left true, it would make the next
    // registerFinishListener return early and the seat would miss every later finish.
    finishRegistered_ = false;
}

// Of the listeners added here, only the finish listener has a guard in this class against being
// added twice.
void AiPlayer::registerEvents() {
    using namespace engine::thirteen;
    listenerList_->addListener<NewGameListener>(
        [this](unsigned, const Array<CardCollection>& hands) {
            resetFrozenState();
            const auto seat = getPlayerIndex();
            // A game with fewer hands than seats gives this seat an empty hand, so its counter
            // reads 0.
            updateCounter(seat < hands.size() ? hands[seat] : CardCollection());
            updateTurnState(false);
            updateStoredMoney();
            removePointsLabels();
        },
        0);
    listenerList_->addListener<RoundOpeningListener>(
        [this](unsigned seat, const CardCollection&) {
            // A new round clears the pass mark on every seat, whoever opens it; only the opening
            // seat then starts to think and gets the border.
            updatePassingState(false);
            if (isOwn(seat)) {
                think();
                updateTurnState(true);
            }
        },
        0);
    listenerList_->addListener<NextTurnListener>(
        [this](unsigned seat, bool, const CardCollection&, const CardCollection&) {
            if (isOwn(seat)) {
                think();
                updateTurnState(true);
            }
        },
        0);
    listenerList_->addListener<PlayListener>(
        [this](unsigned seat, const CardCollection&, const CardCollection&,
               const CardCollection& left) {
            if (isOwn(seat)) {
                updateCounter(left);
                updatePassingState(false);
                // The border only goes out here. The next seat lights its own when its turn event
                // arrives.
                updateTurnState(false);
            }
        },
        0);
    listenerList_->addListener<PassListener>(
        [this](unsigned seat, const CardCollection&) {
            if (isOwn(seat)) {
                updatePassingState(true);
                updateTurnState(false);
                playTableSound(SoundEffect::Pass);
            }
        },
        0);
    listenerList_->addListener<PointsChangedListener>(
        [this](unsigned seat, float points, float change, const State&) {
            onPointsChanged(seat, points, change);
        },
        0);
    listenerList_->addListener<GameOverListener>(
        [this]() {
            // A frozen seat's cards have stayed face down until now. They are opened at game over,
            // with the special pieces left Selected and the other cards FaceUp.
            if (frozen_ && frozenCards_) {
                setCardsState(CardState::Selected);
                highlightSpecialCombinations(*frozenCards_);
            }
        },
        0);
    listenerList_->addListener<RefreshListener>([this](const State& state) { onRefresh(state); },
                                                0);
    registerFinishListener();
    setRegistered(true);
}

void AiPlayer::resetFrozenState() {
    frozen_ = false;
    frozenCards_.reset();
}

// Rebuilds the seat from the state alone, without relying on earlier events. A seat number of 4 or
// more has no entry to read and is left as it is.
void AiPlayer::onRefresh(const engine::thirteen::State& state) {
    const auto seat = getPlayerIndex();
    if (seat >= 4) {
        return;
    }
    updatePassingState(state.isPassed(seat));
    updateTurnState(seat == state.getNextPlayerIndex());
    const CardCollection& hand = state.getCollection(seat);
    updateCounter(hand);
    // Must follow updateCounter: that call shows the card back for any non-empty hand, and this
    // one hides it again if the seat has already finished.
    updateRankingState(state.getRanking(seat), state.getInstantWin(), hand);
    updateStoredMoney();
    showChangedPoints(getChangedMoney(state.getPoints(seat), getPointMode()), !state.isOver());
}

// Each seat's node hears every finish. The owner updates its cards and ranking, whichever seat it
// is.
void AiPlayer::finished(unsigned int seat, PlayerRanking ranking, InstantWin instantWin,
                        const CardCollection& hand) {
    if (isOwn(seat)) {
        updateCounter(hand);
        updateRankingState(ranking, instantWin, hand);
    }
    // Only the seat-0 node goes on, so one finish plays one sound and not one for each seat.
    if (getPlayerIndex() != 0) {
        return;
    }
    const bool won = ranking == PlayerRanking::First || ranking == PlayerRanking::InstantWinner;
    playTableSound(won ? SoundEffect::Win : SoundEffect::Lose);
    updateStoredMoney();
}

// Switches between two views. Without a ranking the seat shows its card back, if it still holds
// cards; with one it shows the opened hand and the ranking animation.
void AiPlayer::updateRankingState(PlayerRanking ranking, InstantWin instantWin,
                                  const CardCollection& hand) {
    if (ranking == PlayerRanking::None) {
        if (cardSprite_) {
            cardSprite_->setVisible(!hand.isEmpty());
        }
        if (finishingAnimation_) {
            finishingAnimation_->setVisible(false);
        }
        if (cardSpriteCollection_) {
            cardSpriteCollection_->setVisible(false);
        }
        return;
    }
    if (cardSprite_) {
        cardSprite_->setVisible(false);
    }
    if (cardSpriteCollection_) {
        cardSpriteCollection_->setVisible(true);
    }
    // The sprites for the hand have to exist before the cases below set their states, since
    // setCardsState and highlightCards work on the sprites present at that time.
    updateCardSpriteCollection(hand);
    const auto showRanking = [this, instantWin](PlayerRanking shown) {
        if (finishingAnimation_) {
            finishingAnimation_->setVisible(true);
            finishingAnimation_->setRanking(shown, instantWin);
        }
    };
    switch (ranking) {
    case PlayerRanking::InstantWinner:
        showRanking(PlayerRanking::InstantWinner);
        highlightInstantWinCombination(hand);
        return;
    // An instant loser is shown as last. Against six sequential pairs only the special pieces are
    // Selected; against any other instant win the whole hand is.
    case PlayerRanking::InstantLoser:
        showRanking(PlayerRanking::Last);
        if (instantWin == InstantWin::SixSequentialPairs) {
            highlightSpecialCombinations(hand);
        } else {
            setCardsState(CardState::Selected);
        }
        break;
    case PlayerRanking::Frozen:
    case PlayerRanking::FrozenCompensating:
        showRanking(PlayerRanking::Frozen);
        setCardsState(CardState::FaceDown);
        frozen_ = true;
        // The hand is copied because the game-over listener needs it later, after the caller's
        // reference may be gone.
        frozenCards_ = std::make_unique<CardCollection>(hand);
        // Returning here skips the CountCard step below, which would turn the hidden cards face
        // up.
        return;
    case PlayerRanking::First:
    case PlayerRanking::Second:
    case PlayerRanking::Third:
    case PlayerRanking::Last:
    case PlayerRanking::FirstWithFreeze:
        showRanking(ranking);
        if (ranking == PlayerRanking::Last) {
            highlightSpecialCombinations(hand);
        } else {
            setCardsState(CardState::Selected);
        }
        break;
    default:
        return;
    }
    // In CountCard mode this replaces the states set above, so only special pieces stay Selected.
    // An empty hand changes nothing.
    if (getPointMode() == PointMode::CountCard) {
        highlightSpecialCombinations(hand);
    }
}

void AiPlayer::highlightSpecialCombinations(const CardCollection& hand) {
    if (hand.isEmpty()) {
        return;
    }
    CardCollection special;
    for (const CardCollection& piece : specialPiecesOf(getPointMode(), hand)) {
        // Joining by mask counts a card shared by two pieces once: 0011 and 0110 give 0111.
        special = CardCollection(special.getMask() | piece.getMask());
    }
    highlightCards(special);
}

// The generator fills in the winning cards. If it leaves the collection empty, highlightCards
// turns the whole hand FaceUp.
void AiPlayer::highlightInstantWinCombination(const CardCollection& hand) {
    if (hand.isEmpty()) {
        return;
    }
    CardCollection special;
    engine::thirteen::Generator(hand).findInstantWinCombination(special, true);
    highlightCards(special);
}

// Sorts the special cards to the front and marks them, keeping index order within both groups.
// With indices 3, 7, 9, 12 and special cards 9 and 12, the row becomes 9, 12, 3, 7.
void AiPlayer::highlightCards(const CardCollection& special) {
    if (!cardSpriteCollection_) {
        return;
    }
    cardSpriteCollection_->rearrange(
        0,
        [special](engine::core::Card a, engine::core::Card b) {
            const bool aSpecial = special.contain(a);
            const bool bSpecial = special.contain(b);
            if (aSpecial != bSpecial) {
                return aSpecial;
            }
            return a.getIndex() < b.getIndex();
        },
        true);
    for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
        sprite->setState(special.contain(sprite->getCard()) ? CardState::Selected
                                                            : CardState::FaceUp);
    }
}

void AiPlayer::onDealingCardStarted() {
    // Every deal starts a new game for the seat, also for the seat-0 node
    // that stood hidden behind the user.
    resetFrozenState();
    // A card back chosen since the last deal appears on the seat's sprite here.
    updateCardSprite();
    // A non-null collection marks a running deal. Starting it empty sets the counter to 0 and
    // hides the card back until the first card arrives.
    dealtCards_ = std::make_unique<CardCollection>();
    updateCounter(*dealtCards_);
    updatePassingState(false);
    if (finishingAnimation_) {
        finishingAnimation_->setVisible(false);
    }
    if (cardSpriteCollection_) {
        // The last game's face-up cards go back to the pool for this deal.
        cardSpriteCollection_->removeAllCards();
        cardSpriteCollection_->setVisible(false);
    }
    updateStoredMoney();
    removePointsLabels();
}

// Counts up card by card, so the label reads 5 after the seat's fifth card. Cards for other seats,
// or outside a deal, are ignored.
void AiPlayer::onCardDealt(engine::SizeType seat, const engine::core::Card& card) {
    if (seat != getPlayerIndex() || !dealtCards_) {
        return;
    }
    dealtCards_->insert(card);
    updateCounter(*dealtCards_);
}

void AiPlayer::onDealingCardFinished() {
    // Ends the deal for this seat; from now on the counter follows the hands that the game events
    // carry.
    dealtCards_.reset();
}

void AiPlayer::updateCardSprite() {
    if (cardSprite_) {
        cardSprite_->setSpriteFrame(CardSprite::backFrameName(ux::get<data::CardBackStyleInfo>()));
    }
}

void AiPlayer::updateCounterBackground(unsigned int backStyle) {
    if (counterBackground_) {
        counterBackground_->setSpriteFrame(counterBackgroundFrame(backStyle));
    }
}

// The card back stands for the cards still held, so it disappears with the last one.
void AiPlayer::updateCounter(const CardCollection& hand) {
    if (cardSprite_) {
        cardSprite_->setVisible(!hand.isEmpty());
    }
    updateCounterLabel(hand);
}

void AiPlayer::updateCounterLabel(const CardCollection& hand) {
    handDescription_ = engine::getDescription(hand);
    // The outlined hand is drawn only for the developer display: rasterised
    // at every card dealt and every move, it was most of the table's work.
    if (infoLabel_ && infoLabel_->isVisible()) {
        infoLabel_->setString(handDescription_);
    }
    if (counterLabel_) {
        counterLabel_->setString(std::to_string(hand.getSize()));
    }
}

void AiPlayer::updateCardSpriteCollection(const CardCollection& hand) {
    if (!cardSpriteCollection_) {
        return;
    }
    cardSpriteCollection_->setCardCollection(hand);
    // Needed after every new hand, because highlightCards may have left the row in its
    // special-first order.
    cardSpriteCollection_->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
}

void AiPlayer::setCardsState(CardState state) {
    if (!cardSpriteCollection_) {
        return;
    }
    for (CardSprite* sprite : cardSpriteCollection_->getCardSprites()) {
        sprite->setState(state);
    }
}

void AiPlayer::updatePassingState(bool passed) {
    if (handSprite_) {
        handSprite_->setVisible(passed);
    }
}

void AiPlayer::updateTurnState(bool active) {
    if (!avatarSprite_) {
        return;
    }
    if (active) {
        avatarSprite_->showBorder();
    } else {
        avatarSprite_->hideBorder();
    }
}

void AiPlayer::updateRemainingCards(bool shown) {
    if (counterLabel_) {
        counterLabel_->setVisible(shown);
    }
    if (counterBackground_) {
        counterBackground_->setVisible(shown);
    }
}

// Only CountCard tables show the stored chips, read by seat number; in the other modes the
// avatar's amount is left alone.
void AiPlayer::updateStoredMoney() {
    if (getPointMode() == PointMode::CountCard) {
        setMoney(ux::get<data::MoneyInfo>(static_cast<unsigned int>(getPlayerIndex())));
    }
}

// Applies a setting changed while the table is open. Values arrive as text: a style that is not a
// number reads as 0 and gives the classic background, and anything but "1" or "true" hides the
// counter.
void AiPlayer::onStoredValueWritten(unsigned int id, const std::string& value) {
    if (id == data::CardBackStyle) {
        updateCounterBackground(static_cast<unsigned int>(std::strtoul(value.c_str(), nullptr, 10)));
    } else if (id == data::ShowCardCounts) {
        updateRemainingCards(value == "1" || value == "true");
    }
}

stage::scenefile::ClickHandler AiPlayer::resolveClickSelector(stage::Ref* /*target*/,
                                                              std::string_view /*selector*/) {
    // The seat handles no clicks of its own, so every selector gets an empty handler.
    return {};
}

// Binds a node only when the scene file names this object as the target. False means that the name
// was not taken, either for another target or for an unknown member.
bool AiPlayer::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("infoLabel_", name)) {
        return bindMember<stage::ui::Text>(infoLabel_, node, ClassName, name);
    }
    if (isMemberNamed("counterLabel_", name)) {
        return bindMember<stage::ui::Text>(counterLabel_, node, ClassName, name);
    }
    if (isMemberNamed("counterBackground_", name)) {
        return bindMember<stage::Sprite>(counterBackground_, node, ClassName, name);
    }
    if (isMemberNamed("handSprite_", name)) {
        return bindMember<stage::Sprite>(handSprite_, node, ClassName, name);
    }
    if (isMemberNamed("cardSpriteCollection_", name)) {
        return bindMember<CardSpriteCollection>(cardSpriteCollection_, node, ClassName, name);
    }
    if (isMemberNamed("finishingAnimation_", name)) {
        return bindMember<FinishingAnimation>(finishingAnimation_, node, ClassName, name);
    }
    if (isMemberNamed("cardSprite_", name)) {
        return bindMember<stage::Sprite>(cardSprite_, node, ClassName, name);
    }
    if (isMemberNamed("avatarSprite_", name)) {
        return bindMember<AvatarSprite>(avatarSprite_, node, ClassName, name);
    }
    // Both avatars are bound under their own names; the choice between them waits for
    // onNodeLoaded, when the two are known.
    if (isMemberNamed("moneyAvatarSprite_", name)) {
        return bindMember<AvatarSprite>(moneyAvatarSprite_, node, ClassName, name);
    }
    if (isMemberNamed("pointsLabel_", name)) {
        return bindMember<PointsLabel>(pointsLabel_, node, ClassName, name);
    }
    if (isMemberNamed("emotionContainer_", name)) {
        return bindMember<stage::Node>(emotionContainer_, node, ClassName, name);
    }
    return false;
}

} // namespace kartoval
