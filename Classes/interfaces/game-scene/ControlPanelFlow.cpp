// The control panel's game flow: starting, continuing and loading games,
// saving after every move, the opponents' profiles and chips, handing seat 0
// between the user's node and the bottom computer node, and the user's
// statistics.

#include "UXAssert.h"
#include "UXData.h"
#include "common/Money.h"
#include "components/DataIds.h"
#include "components/GameData.h"
#include "components/Preferences.h"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/ControlPanel.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/RankingBoardProtocol.h"
#include "services/MultiAnalytics.h"
#include "services/ServiceLocator.h"
#include "stage/actions/InstantActions.h"
#include "stage/base/Random.h"

#include <algorithm>
#include <random>
#include <string>

namespace kartoval {

using engine::core::CardCollection;
using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;

namespace {

// Seats run from 0 to 3: seat 0 is the user's, and seats 1 to 3 belong to the opponents.
constexpr unsigned int SeatCount = 4;
// Compared in countChop with the index of the first beaten card: an index of 48 or more passes as
// a two.
constexpr unsigned int LowestTwo = 48;

std::string difficultyLabel() {
    return std::to_string(ux::get<data::DifficultyInfo>());
}

// getAnalytics may return null, and then nothing is sent, so callers need no check of their own.
void trackStart(PointMode mode) {
    if (MultiAnalytics* analytics = ServiceLocator::getAnalytics()) {
        analytics->trackGameStart(ControlPanel::modeLabel(mode), difficultyLabel());
    }
}

void trackEnd(PointMode mode, int ranking) {
    if (MultiAnalytics* analytics = ServiceLocator::getAnalytics()) {
        analytics->trackGameEnd(ControlPanel::modeLabel(mode), difficultyLabel(), ranking);
    }
}

} // namespace

// Every mode other than CountCard is labelled "score".
const char* ControlPanel::modeLabel(PointMode mode) {
    return mode == PointMode::CountCard ? "count_card" : "score";
}

// A store given to the panel takes precedence over the shared Preferences instance. Save and load
// both go through here, so they work on the same store.
Preferences& ControlPanel::store() const {
    return store_ ? *store_ : Preferences::getInstance();
}

// Worked out from the chosen table at each call, so a table picked between two games counts from
// the next call on.
long long ControlPanel::tableStake() const {
    return getBettingMoney(static_cast<int>(ux::get<data::ChosenTableInfo>()));
}

// ---- starting

void ControlPanel::start() {
    // Faces and chips are drawn first, because start0 hands out whatever profiles_ holds by then.
    generatePlayerProfiles();
    for (RankingRowProtocol* row : rankings_) {
        row->resetPoints();
    }
    const int games = ux::get<data::DealsStartedInfo>();
    ux::set<data::DealsStartedInfo>(games + 1);
    engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (!controller) {
        UX_ASSERT_MSG(false, "start: no Thirteen controller");
        return;
    }
    // The controller gets the count as it was before this game: with 7 stored, it receives 7 while
    // 8 is written back.
    controller->gameCounter_ = games;
    controller->newGame();
    // The game exists from here on but stands still until onDealEnded resumes the controller and
    // schedules the update again. Without the pause, play could run ahead of the dealing
    // animation.
    controller->pause();
    unscheduleUpdate();
    start0();
    updateButtonState();
}

// Goes on with the next game on the same controller. Unlike start, it neither draws new opponents
// nor resets the rows' points.
void ControlPanel::restart() {
    // An unregistered bottom node means that the user's node is standing in for it. The seat is
    // handed back before the deal, and onDealEnded binds the user again afterwards.
    if (!players_.empty() && !players_[0]->isRegistered()) {
        unbind(players_[0], false);
    }
    engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (!controller) {
        UX_ASSERT_MSG(false, "restart: no Thirteen controller");
        return;
    }
    controller->continueGame();
    controller->pause();
    unscheduleUpdate();
    start0();
    updateButtonState();
}

// Seats and rows listen, rows take their seats, everyone gets a face.
void ControlPanel::wireSeatsAndRows() {
    registerPlayers();
    registerRankings();
    for (RankingRowProtocol* row : rankings_) {
        row->flushPoints();
    }
    // Rows learn their seat here, and the two calls below choose each row's profile by that seat.
    // Pairing later would give rows the faces of their former seats.
    pairRankingWithPlayers();
    assignProfiles();
    updateUserProfile();
}

// The shared second half of start and restart. It expects the controller to hold a dealt, paused
// game, because the hands to animate are read from the current state.
void ControlPanel::start0() {
    // Runs before the wiring, so that faces drawn to replace a broke opponent are the ones
    // assignProfiles hands out.
    refreshProfile();
    wireSeatsAndRows();
    updateComputationTime();
    trackStart(pointMode_);
    engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (!controller || !deck_) {
        return;
    }
    const auto& state = controller->getCurrentState();
    CardDeck::Hands hands;
    for (unsigned int seat = 0; seat < SeatCount; ++seat) {
        hands[seat] = state.getCollection(seat);
    }
    if (panel_) {
        panel_->setVisible(false);
    }
    setVisible(false);
    // Set before dealCards, so that a callback running inside that call would still have the last
    // word and clear the flag.
    dealing_ = true;
    // The deck keeps the callback as long as its deal runs; a panel that
    // left meanwhile drops it with its own actions.
    const stage::RefPtr<ControlPanel> self(this);
    // The captured RefPtr keeps the panel alive as long as the callback exists, so onDealEnded
    // cannot run on a deleted panel. The animation starts with the player whose turn is next.
    deck_->dealCards([self] { self->onDealEnded(); }, state.getNextPlayerIndex(), hands);
    updateButtonState();
}

void ControlPanel::onDealEnded() {
    dealing_ = false;
    engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (userBound_ && !players_.empty()) {
        // The user's node takes seat 0 once the cards are dealt. If the dealt game is already
        // over, the seat goes straight back to the computer node, which then stands visible and
        // registered for the end of the game.
        bind(players_[0], false);
        if (controller && controller->getCurrentState().isOver()) {
            unbind(players_[0], false);
        }
    }
    scheduleUpdate();
    // Resumed after the binding, so that seat 0 has changed hands before play goes on.
    if (controller) {
        controller->resume();
    }
    updateButtonState();
}

// ---- profiles and chips

unsigned int ControlPanel::userAvatar() {
    const unsigned int avatar = ux::get<data::AvatarInfo>();
    // A stored avatar beyond the list falls back to face 0, which keeps the at() lookup in
    // updateUserProfile within range.
    return avatar < PlayerProfile::AllProfiles.size() ? avatar : 0;
}

// The opponents draw from the faces the user does not wear, so that no one
// at the table looks like the user.
void ControlPanel::generatePlayerProfiles() {
    std::vector<unsigned int> pool;
    for (unsigned int face = 0; face < PlayerProfile::AllProfiles.size(); ++face) {
        if (face != userAvatar()) {
            pool.push_back(face);
        }
    }
    const long long stake = tableStake();
    // Counting down to 1 leaves out the user's seat and ends cleanly with an unsigned counter,
    // since the loop stops on reaching 0.
    for (unsigned int seat = 3; seat >= 1; --seat) {
        // Both bounds are inclusive, so the pool must not be empty. Three draws need at least
        // three faces besides the user's, otherwise size() - 1 would wrap around.
        std::uniform_int_distribution<size_t> position(0, pool.size() - 1);
        const size_t drawn = position(stage::randomEngine());
        profiles_.at(seat) = PlayerProfile::AllProfiles.at(pool[drawn]);
        ux::set<data::MoneyInfo>(generateInitialMoney(stake), seat);
        // The last face fills the drawn one's place before the pool shrinks, so no face is drawn
        // twice. With pool 1, 2, 3, 4 and position 1 drawn, face 2 is taken and 1, 4, 3 remain.
        pool[drawn] = pool.back();
        pool.pop_back();
    }
}

void ControlPanel::refreshProfile() {
    for (auto each = players_.rbegin(); each != players_.rend(); ++each) {
        const auto seat = static_cast<unsigned int>((*each)->getPlayerIndex());
        // A balance of exactly 0 already counts as broke. Seat 0 is skipped: the user's chips are
        // not refilled here, and GameScene::gameOver judges them against the stake.
        if (seat == 0 || seat >= SeatCount || ux::get<data::MoneyInfo>(seat) > 0) {
            continue;
        }
        // A broke opponent brings three new faces to the table; its own
        // chips are then drawn once more.
        generatePlayerProfiles();
        ux::set<data::MoneyInfo>(generateInitialMoney(tableStake()), seat);
    }
}

// Gives the user's current face to every holder of seat 0: the stored profile, the computer node,
// the ranking row and, if it is registered in that seat, the user's own node.
void ControlPanel::updateUserProfile() {
    const PlayerProfile& built = PlayerProfile::AllProfiles.at(userAvatar());
    const PlayerProfile user(built, "");
    profiles_.at(0) = user;
    for (CardPlayer* player : players_) {
        if (player->getPlayerIndex() == 0) {
            player->setProfile(user);
        }
    }
    for (RankingRowProtocol* row : rankings_) {
        if (row->getPlayerIndex() == 0) {
            row->setProfile(user);
        }
    }
    if (user_ && user_->isRegistered() && user_->getPlayerIndex() == 0) {
        user_->setProfile(user);
    }
    // Comes last, because the search for a free face reads profiles_, where seat 0 must already
    // hold the new face and not the former one.
    moveOpponentOffUserFace();
}

// A saved game, or an avatar chosen since the opponents were drawn, can give
// an opponent the user's face: that one takes a face no one wears (its chips
// stay).
void ControlPanel::moveOpponentOffUserFace() {
    for (unsigned int seat = 1; seat < SeatCount; ++seat) {
        // The avatar is a position in AllProfiles, so this comparison relies on each entry
        // carrying its own position as its index.
        if (profiles_.at(seat).getIndex() != userAvatar()) {
            continue;
        }
        for (const PlayerProfile& face : PlayerProfile::AllProfiles) {
            // The scan covers all four seats, so the user's face counts as worn too. Two seats
            // share a face at this point, so at most three different ones are taken and a list of
            // four has a free one.
            const bool worn =
                std::any_of(profiles_.begin(), profiles_.end(), [&](const PlayerProfile& profile) {
                    return profile.getIndex() == face.getIndex();
                });
            if (!worn) {
                profiles_.at(seat) = face;
                break;
            }
        }
        // Pushes the changed face to nodes and rows. The search then ends, because opponents drawn
        // together have different faces and just one of them can match the user's.
        assignProfiles();
        return;
    }
}

// Covers the opponents only; seat 0 is left to updateUserProfile. The two loops select by seat
// number, not by position in their lists.
void ControlPanel::assignProfiles() {
    if (players_.size() != rankings_.size()) {
        UX_ASSERT_MSG(false, "assignProfiles");
    }
    for (CardPlayer* player : players_) {
        const auto seat = player->getPlayerIndex();
        if (seat != 0 && seat < profiles_.size()) {
            player->setProfile(profiles_[seat]);
        }
    }
    for (RankingRowProtocol* row : rankings_) {
        const auto seat = row->getPlayerIndex();
        if (seat != 0 && seat < profiles_.size()) {
            row->setProfile(profiles_[seat]);
        }
    }
}

// ---- wiring

void ControlPanel::registerPlayers() {
    if (!deck_) {
        return;
    }
    // The deck's list is emptied and rebuilt on each wiring, so that repeated games do not add the
    // same players again.
    deck_->clearAllPlayers();
    for (CardPlayer* player : players_) {
        // Wiring runs for every game, and the check keeps a node that already listens from
        // registering twice.
        if (!player->isRegistered()) {
            player->registerEvents();
        }
    }
    for (CardPlayer* player : players_) {
        deck_->addPlayer(player);
    }
    deck_->verify();
}

void ControlPanel::registerRankings() {
    // The board is held by its protocol and listens only if it is a ControllerListener as well.
    // The cast also yields null for a missing board, so that case is skipped.
    if (auto* board = dynamic_cast<engine::thirteen::ControllerListener*>(rankingBoard_)) {
        if (!board->isRegistered()) {
            board->registerEvents();
        }
    }
    for (RankingRowProtocol* row : rankings_) {
        if (!row->isRegistered()) {
            row->registerEvents();
        }
    }
}

void ControlPanel::pairRankingWithPlayers() {
    // The test-then-decrement form visits size - 1 down to 0 without the unsigned counter
    // wrapping. Row i takes the seat of player i, and rows beyond the players keep their index.
    for (size_t i = rankings_.size(); i-- > 0;) {
        if (i < players_.size()) {
            rankings_[i]->setPlayerIndex(players_[i]->getPlayerIndex());
        }
    }
}

// Hands a seat from its computer node to the user's node. Without a user node nothing changes and
// the computer node stays in place.
void ControlPanel::bind(CardPlayer* player, bool refresh) {
    if (!user_ || !player) {
        return;
    }
    player->hide();
    player->unregisterEvents();
    if (auto* seat = dynamic_cast<AiPlayer*>(player)) {
        // Registered after unregisterEvents, so that the hidden node still hears of its own finish
        // while the user's node handles everything else.
        seat->registerFinishListener();
    }
    // Seat and profile are set before the node is shown and registered, so it does not appear or
    // listen under a former seat.
    user_->setPlayerIndex(player->getPlayerIndex());
    if (const PlayerProfile* profile = player->getProfile()) {
        user_->setProfile(*profile);
    }
    user_->show();
    if (!user_->isRegistered()) {
        user_->registerEvents();
    }
    if (refresh) {
        if (auto* controller = activeThirteenController()) {
            controller->refresh();
        }
    }
}

// The reverse of bind. The computer node comes back even when there is no user node to hide.
void ControlPanel::unbind(CardPlayer* player, bool refresh) {
    if (!player) {
        return;
    }
    player->show();
    if (!player->isRegistered()) {
        player->registerEvents();
    }
    if (user_) {
        user_->hide();
        user_->unregisterEvents();
    }
    if (refresh) {
        if (auto* controller = activeThirteenController()) {
            controller->refresh();
        }
    }
}

void ControlPanel::checkBottomPlayerFinishingState() {
    const auto* controller = activeThirteenController();
    if (!controller || players_.empty()) {
        return;
    }
    CardPlayer* bottom = players_[0];
    const engine::thirteen::State& state = controller->getCurrentState();
    // The unregistered bottom node marks the user's node as still in charge. After unbind it is
    // registered, so a second call for the same finish does nothing.
    if (state.isFinished(bottom->getPlayerIndex()) && !bottom->isRegistered()) {
        unbind(bottom, false);
        // The node stood hidden since the deal, whose count it still shows;
        // its own finish, which lays the cards out, may come a frame later.
        if (auto* node = dynamic_cast<AiPlayer*>(bottom)) {
            node->updateCounterLabel(state.getCollection(bottom->getPlayerIndex()));
        }
    }
}

// ---- saving and loading

void ControlPanel::save() {
    const auto* controller = activeThirteenController();
    if (!controller) {
        return;
    }
    // Profiles are read from the player nodes, so a node without one adds no entry, and load then
    // leaves that seat's profile as it was.
    GameData data;
    data.setTotalPoints(controller->getTotalPoints());
    data.setThirteenState(controller->getCurrentState());
    data.setGameMode(pointMode_);
    for (CardPlayer* player : players_) {
        if (const PlayerProfile* profile = player->getProfile()) {
            data.setPlayerProfile(static_cast<unsigned int>(player->getPlayerIndex()), *profile);
        }
    }
    // The batch stays in scope to the end of the method and so spans both the saved game and the
    // waiting flag.
    Preferences::Batch batch(store());
    store().saveGame(pointMode_, data);
    if (pointMode_ == PointMode::CountCard) {
        // The flag is true while the saved game can still go on and turns false once its state is
        // terminal. Saving in Score mode leaves it untouched.
        ux::set<data::CountCardGameWaitingInfo>(!controller->getCurrentState().isTerminal());
    }
}

// Returns false when there is no saved game for this mode or it holds no state; GameScene then
// starts a new game instead.
bool ControlPanel::load() {
    const GameData* saved = store().getLastSavedGame(pointMode_);
    if (!saved || !saved->getThirteenState()) {
        return false;
    }
    // Loads from a copy, because the pointer leads into the store, which save() writes to.
    load(GameData(*saved));
    return true;
}

void ControlPanel::load(const GameData& data) {
    const engine::thirteen::State* saved = data.getThirteenState();
    if (!saved) {
        return;
    }
    const engine::thirteen::State state = *saved;
    // Saved faces go in before the wiring that hands them out. A seat without a saved profile
    // keeps its present one, and updateUserProfile then replaces seat 0's with the current avatar.
    for (unsigned int seat = SeatCount; seat-- > 0;) {
        if (const PlayerProfile* profile = data.getPlayerProfile(seat)) {
            profiles_.at(seat) = *profile;
        }
    }
    for (RankingRowProtocol* row : rankings_) {
        row->resetPoints();
    }
    wireSeatsAndRows();
    // No deal is animated here, so the binding happens at once, before loadGame. If the user had
    // already finished in the saved state, seat 0 goes back to the computer node.
    if (userBound_ && !players_.empty()) {
        bind(players_[0], false);
        if (state.isFinished(players_[0]->getPlayerIndex())) {
            unbind(players_[0], false);
        }
    }
    engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (!controller) {
        return;
    }
    // Score mode restores the running totals along with the state; CountCard passes the state
    // alone.
    switch (data.getGameMode()) {
    case PointMode::Score:
        controller->loadGame(state, data.getTotalPoints());
        controller->resume();
        break;
    case PointMode::CountCard:
        controller->loadGame(state);
        controller->resume();
        break;
    default:
        break;
    }
    updateButtonState();
}

// ---- the flow's own handlers

void ControlPanel::registerFlowEvents() {
    using namespace engine::thirteen;
    // Saving at the deal as well as after plays and passes means a game left before its first move
    // can still be continued.
    listenerList_->addListener<NewGameListener>(
        [this](unsigned, const Array<CardCollection>&) {
            updateButtonState();
            save();
        },
        ListenerPriority);
    listenerList_->addListener<RoundOpeningListener>(
        [this](unsigned, const CardCollection&) { updateButtonState(); }, ListenerPriority);
    listenerList_->addListener<NextTurnListener>(
        [this](unsigned, bool, const CardCollection&, const CardCollection&) {
            updateButtonState();
        },
        ListenerPriority);
    listenerList_->addListener<PlayListener>(
        [this](unsigned seat, const CardCollection& beaten, const CardCollection& played,
               const CardCollection&) {
            updateButtonState();
            save();
            countChop(seat, beaten, played);
        },
        ListenerPriority);
    listenerList_->addListener<PassListener>(
        [this](unsigned, const CardCollection&) {
            updateButtonState();
            save();
        },
        ListenerPriority);
    listenerList_->addListener<FinishedListener>(
        [this](unsigned seat, PlayerRanking ranking, InstantWin, const CardCollection&) {
            onSeatFinished(seat, static_cast<int>(ranking));
        },
        ListenerPriority);
    // Stops the controller once the game has ended and compares the total only then, so a lead
    // held midway is not kept as a best score.
    listenerList_->addListener<GameOverListener>(
        [this] {
            if (auto* controller = activeThirteenController()) {
                controller->pause();
            }
            updateButtonState();
            keepBestScore();
        },
        ListenerPriority);
    // A refresh delivers a whole state rather than single events, so a finish of seat 0 is looked
    // up in it.
    listenerList_->addListener<RefreshListener>(
        [this](const State&) {
            updateButtonState();
            checkBottomPlayerFinishingState();
        },
        ListenerPriority);
}

void ControlPanel::countChop(unsigned int seat, const CardCollection& beaten,
                             const CardCollection& played) {
    // Counts only the user's bombs on one or two twos. The emptiness test must come before
    // beaten[0] is read. A bomb on a pair whose first card has index 50 adds 1, the same as on a
    // single two.
    if (seat != 0 || beaten.isEmpty() || beaten.getSize() > 2 || beaten[0].getIndex() < LowestTwo ||
        !engine::thirteen::Checker::isBomb(played)) {
        return;
    }
    ux::set<data::TwosChoppedInfo>(ux::get<data::TwosChoppedInfo>() + 1);
}

void ControlPanel::onSeatFinished(unsigned int seat, int ranking) {
    // On a later frame: the finish's other listeners see the seat as it is.
    runAction(stage::CallFunc::create([this] { checkBottomPlayerFinishingState(); }));
    updateButtonState();
    if (seat != 0) {
        return;
    }
    const auto shown = static_cast<PlayerRanking>(ranking);
    // Both kinds of first place count as wins and an instant win has its own counter. Every other
    // ranking, second place included, counts as a loss.
    if (shown == PlayerRanking::First || shown == PlayerRanking::FirstWithFreeze) {
        ux::set<data::WinsInfo>(ux::get<data::WinsInfo>() + 1);
    } else if (shown == PlayerRanking::InstantWinner) {
        ux::set<data::InstantWinsInfo>(ux::get<data::InstantWinsInfo>() + 1);
    } else {
        ux::set<data::LossesInfo>(ux::get<data::LossesInfo>() + 1);
    }
    // Sent when the user finishes, which can be before the others have played to the end.
    trackEnd(pointMode_, ranking);
}

void ControlPanel::keepBestScore() {
    const auto* controller = activeThirteenController();
    if (!controller) {
        return;
    }
    const float total = controller->getTotalPoints()[0];
    // The total is compared as a float but kept without its fraction: 12.5 against a stored 10 is
    // kept as 12. A total equal to the stored one changes nothing.
    if (total > static_cast<float>(ux::get<data::BestPointsInfo>())) {
        ux::set<data::BestPointsInfo>(static_cast<int>(total));
    }
}

} // namespace kartoval
