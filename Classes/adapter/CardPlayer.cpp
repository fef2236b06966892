/*
 * Passes a seat's requests on to the Thirteen controller and turns changes of its points into
 * chips, labels and emotions. Requests look the controller up afresh through thirteenController,
 * which logs and gives null when none fits, so the callers merely skip their work. Points come the
 * other way: onPointsChanged prices a change at the stored table's stake, updates the seat's
 * stored balance, and then hands the figures to the display methods that the seat classes supply.
 */
#include "adapter/CardPlayer.h"

#include "UXData.h"
#include "common/ChipArithmetic.h"
#include "common/Emotion.h"
#include "common/EmotionUtils.h"
#include "common/Money.h"
#include "components/DataIds.h"
#include "engine/thirteen/StateCommands.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "stage/base/Log.h"

#include <algorithm>
#include <cmath>

namespace kartoval {

namespace {

constexpr unsigned int kUserSeat = 0;

void logRefused(char const* request, char const* why) {
    stage::logAt(stage::LogLevel::Warning, "CardPlayer: %s is not allowed: %s", request, why);
}

// The chosen table's stake. Only a damaged save file holds a table outside
// the twelve; it is read as the nearest one.
long long chosenStake() {
    const unsigned int stored = ux::get<data::ChosenTableInfo>();
    const unsigned int last = StakeCount - 1;
    if (stored > last) {
        stage::logAt(stage::LogLevel::Warning, "CardPlayer: stored table %u is read as table %u",
                     stored, last);
    }
    // The number is unsigned, so only the upper end needs a bound: a stored 40 is read as table
    // 11.
    return getBettingMoney(static_cast<int>(std::min(stored, last)));
}

// A change of points as a mood: its whole part, kept in the range the
// emotions understand.
signed char moodOf(float change) {
    // The clamp comes before the cast because a float outside the range of signed char has no
    // defined conversion. 1.5 gives 1, -0.5 gives 0 and -13 gives -2. A NaN would pass through
    // both steps, so the caller has to rule it out.
    return static_cast<signed char>(std::clamp(std::trunc(change), -2.0f, 2.0f));
}

} // namespace

void CardPlayer::showEmotion(signed char point) const {
    const Emotion* emotion = emotions::getRandomEmotion(point);
    EmotionUtils::showEmotionSprite(*emotion, getEmotionContainer(), stage::Vec2{0, 0},
                                    EmotionSeconds);
}

void CardPlayer::unregisterEvents() {
    if (listenerList_ != nullptr) {
        listenerList_->clear();
    }
    registered_ = false;
}

engine::core::Transformation
CardPlayer::getCardTransformation(engine::core::Card const& /*card*/) const {
    return {0.0f, 1.0f, 0.0f, 0.0f};
}

long long CardPlayer::getChangedMoney(float change, engine::thirteen::PointMode /*mode*/) {
    if (std::isnan(change)) {
        stage::logAt(stage::LogLevel::Warning, "CardPlayer: a change of points that is not a "
                                               "number is worth no chips");
        return 0;
    }
    // Multiplied in double, so that a fraction of a point keeps its share of the stake: at a stake
    // of 100, a change of -2.5 is worth -250.
    return chipsFromDouble(static_cast<double>(chosenStake()) * static_cast<double>(change));
}

long long CardPlayer::shownAmount(float change, long long money) const {
    // The doubling touches the shown figure alone; the balance has been stored from the plain
    // amount by then. With double points on, a change of 3 worth 300 chips shows 600 in count-card
    // mode and 6 otherwise.
    const bool doubled = getPlayerIndex() == kUserSeat && ux::get<data::DoublePointsInfo>();
    if (pointMode_ == engine::thirteen::PointMode::CountCard) {
        return doubled ? multiplyChips(money, 2) : money;
    }
    return chipsFromDouble(static_cast<double>(change) * (doubled ? 2.0 : 1.0));
}

void CardPlayer::onPointsChanged(unsigned int seat, float /*points*/, float change) {
    // The event names the seat it concerns, and a change of another seat is ignored.
    if (seat != getPlayerIndex()) {
        return;
    }
    const long long money = getChangedMoney(change, pointMode_);
    // A change worth no chips leaves both the stored balance and its label as they are.
    if (money != 0) {
        long long balance = 0;
        ux::getAndSet<data::MoneyInfo>(
            [&](long long& stored) {
                // A game in progress may take the balance below 0; the game
                // over sets it back to 0, and labels never show a debt.
                stored = addChips(stored, money);
                // Copied out inside the update, so that the label gets the very value that was
                // stored, without a second read.
                balance = stored;
            },
            seat);
        setMoney(balance);
    }
    auto* controller = thirteenController("showing the changed points");
    // Without a Thirteen controller the amount is shown as it is at the end of a game.
    const bool gameGoesOn = controller != nullptr && not controller->getCurrentState().isOver();
    showChangedPoints(shownAmount(change, money), gameGoesOn);
    // NaN compares unequal to 0, so it needs its own test before moodOf. A change of 0.5 does
    // pass, and shows an emotion of point 0.
    if (change != 0 && not std::isnan(change)) {
        showEmotion(moodOf(change));
    }
}

bool CardPlayer::hasSeat(char const* request) const {
    // The move lists hand this index on to the state, so it has to lie below PlayerCount.
    if (getPlayerIndex() >= engine::thirteen::PlayerCount) {
        logRefused(request, "the seat has no place at the table");
        return false;
    }
    return true;
}

engine::thirteen::ThirteenController* CardPlayer::thirteenController(char const* request) const {
    auto const& controller = getControllerManager().getController();
    if (controller == nullptr) {
        logRefused(request, "no controller is active");
        return nullptr;
    }
    // The pointer is borrowed from the manager's smart pointer. The callers here use it at once
    // and do not keep it, since another controller may be active by the next request.
    auto* thirteen = dynamic_cast<engine::thirteen::ThirteenController*>(controller.get());
    if (thirteen == nullptr) {
        logRefused(request, "the active controller is not a Thirteen controller");
    }
    return thirteen;
}

void CardPlayer::play(engine::core::CardCollection const& cards) {
    if (auto* controller = thirteenController("play")) {
        controller->processCommand(engine::thirteen::command::Play(cards));
    }
}

void CardPlayer::pass() {
    if (auto* controller = thirteenController("pass")) {
        controller->processCommand(engine::thirteen::command::Pass());
    }
}

void CardPlayer::think() {
    if (auto* controller = thirteenController("think")) {
        // Both durations are zero until their setters are called.
        controller->think(getPlayerIndex(), waitingDuration_, thinkingDuration_);
    }
}

bool CardPlayer::verify(engine::core::CardCollection const& cards) const {
    auto* controller = thirteenController("verify");
    return controller != nullptr && controller->verify(cards);
}

std::vector<engine::thirteen::Action> CardPlayer::getLegalMoves() const {
    auto* controller = thirteenController("getLegalMoves");
    // The controller is tested first, so when it is missing hasSeat is skipped and one line is
    // logged, not two.
    if (controller == nullptr || not hasSeat("getLegalMoves")) {
        return {};
    }
    return controller->getCurrentState().getLegalMoves(getPlayerIndex());
}

std::vector<engine::thirteen::Action> CardPlayer::getPossibleMoves() const {
    auto* controller = thirteenController("getPossibleMoves");
    if (controller == nullptr || not hasSeat("getPossibleMoves")) {
        return {};
    }
    return controller->getCurrentState().getPossibleMoves(getPlayerIndex());
}

} // namespace kartoval
