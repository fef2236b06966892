#include "interfaces/game-scene/ControlPanel.h"

#include "UXAssert.h"
#include "UXData.h"
#include "components/DataIds.h"
#include "engine/core/StateEvent.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"
#include "stage/base/Ref.h"

#include <algorithm>
#include <array>

namespace kartoval {

namespace {

using std::chrono::milliseconds;

constexpr int kFreeLead = 1;
constexpr int kTurnToBeat = 2;
constexpr int kFinished = 5;
constexpr unsigned int kSeatCount = 4;
// The thinking budget as a part of the waiting time, for difficulty 1 to 5.
constexpr std::array<float, 5> kDifficultyFactors = {0.06125f, 0.125f, 0.25f, 0.5f, 1.0f};

milliseconds toMilliseconds(float seconds) {
    return milliseconds(static_cast<long long>(seconds * 1000.0f));
}

bool isKnownDifficulty(unsigned int difficulty) {
    return difficulty >= 1 && difficulty <= kDifficultyFactors.size();
}

bool headIsHeld(const engine::core::StateEventPtr& event) {
    return ControlPanel::isHeldKind(static_cast<int>(event->getId()));
}

bool headIsNotHeld(const engine::core::StateEventPtr& event) {
    return not headIsHeld(event);
}

// A free lead or a turn to beat announces the next move; every other event
// tells of the move that was just made (or of a deal, or a whole state).
bool isMoveEvent(const engine::core::StateEventPtr& event) {
    const int id = static_cast<int>(event->getId());
    return id != kFreeLead && id != kTurnToBeat;
}

} // namespace

ControlPanel* ControlPanel::create(engine::thirteen::PointMode mode) {
    auto* panel = new ControlPanel();
    if (not panel->initWithParams(mode)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool ControlPanel::initWithParams(engine::thirteen::PointMode mode) {
    if (not Node::init()) {
        return false;
    }
    pointMode_ = mode;
    userBound_ = false;
    profiles_.assign(kSeatCount, PlayerProfile::Player1);
    registered_ = false;
    return true;
}

bool ControlPanel::isHeldKind(int eventId) {
    return eventId == kFreeLead || eventId == kTurnToBeat || eventId == kFinished;
}

void ControlPanel::registerEvents() {
    registered_ = true;
    registerFlowEvents();
}

void ControlPanel::unregisterEvents() {
    registered_ = false;
    listenerList_->clear();
    closeMoveBatch();
}

void ControlPanel::setStore(Preferences* store) {
    closeMoveBatch();
    store_ = store;
}

void ControlPanel::openMoveBatch() {
    if (!moveBatch_) {
        moveBatch_.emplace(store());
    }
}

void ControlPanel::closeMoveBatch() {
    moveBatch_.reset();
}

void ControlPanel::resume() {
    Node::resume();
    // After a dialog over the table; at the entry the seats get their faces
    // with the first deal (no seat shows before).
    if (registered_) {
        updateUserProfile();
    }
    updateComputationTime();
    setVisible(false);
}

void ControlPanel::onEnter() {
    Node::onEnter();
    userBound_ = true;
    updateButtonState();
    registerEvents();
    scheduleUpdate();
}

void ControlPanel::onExit() {
    unregisterEvents(); // closes the move's batch
    unscheduleUpdate();
    Node::onExit();
}

void ControlPanel::update(float deltaSeconds) {
    Node::update(deltaSeconds);
    const milliseconds elapsed = toMilliseconds(deltaSeconds);
    engine::core::ControllerManager& manager = getControllerManager();
    engine::core::EventDispatcher& dispatcher = *manager.getEventDispatcher();
    if (const engine::core::StateEventPtr& head = dispatcher.getNextEvent()) {
        setVisible(true);
        if (isMoveEvent(head)) {
            openMoveBatch();
        }
        const int eventId = static_cast<int>(head->getId());
        if (isHeldKind(eventId)) {
            countDown(eventId, elapsed);
        } else {
            dispatcher.dispatchEvents(headIsNotHeld);
        }
    }
    // Before the scheduler: a move it applies now is the next move's.
    const engine::core::StateEventPtr& next = dispatcher.getNextEvent();
    if (!next || !isMoveEvent(next)) {
        closeMoveBatch();
    }
    manager.getScheduler()->process(elapsed);
}

void ControlPanel::countDown(int eventId, milliseconds elapsed) {
    milliseconds& left = countdowns_[eventId];
    if (left == milliseconds(0)) {
        left = countdownStart(eventId);
        return;
    }
    left -= elapsed;
    if (left > milliseconds(0)) {
        return;
    }
    left = milliseconds(0);
    getControllerManager().getEventDispatcher()->dispatchEvents(headIsHeld);
}

// A start of 0 would read as no countdown running and start again every
// frame, so even the shortest waiting time counts at least 1 ms.
milliseconds ControlPanel::countdownStart(int eventId) const {
    milliseconds start = waitingDuration_;
    if (eventId == kFreeLead) {
        start = waitingDuration_ / 2;
    } else if (eventId == kFinished) {
        start = milliseconds(1);
    }
    return std::max(start, milliseconds(1));
}

void ControlPanel::updateComputationTime() {
    float base = BaseSeconds;
    for (const auto& [key, multiplier] : speedMultipliers_) {
        base *= multiplier;
    }
    const milliseconds waiting = toMilliseconds(base);
    // An unknown difficulty (a damaged save file) thinks as long as it waits.
    const unsigned int difficulty = ux::get<data::DifficultyInfo>();
    UX_ASSERT(isKnownDifficulty(difficulty));
    const float factor = isKnownDifficulty(difficulty) ? kDifficultyFactors[difficulty - 1] : 1.0f;
    const milliseconds thinking = std::min(toMilliseconds(base * factor), waiting);
    for (CardPlayer* player : players_) {
        player->setThinkingDuration(thinking);
        player->setWaitingDuration(waiting);
    }
    waitingDuration_ = waiting;
}

void ControlPanel::setSpeedMultiplier(const std::string& key, float multiplier) {
    if (multiplier == 1.0f) {
        speedMultipliers_.erase(key);
    } else {
        speedMultipliers_[key] = multiplier;
    }
    updateComputationTime();
}

CardPlayer* ControlPanel::getBottomPlayer() const {
    UX_ASSERT(not players_.empty());
    return players_.empty() ? nullptr : players_.front();
}

} // namespace kartoval
