/*
 * Recognises the tap sequence and keeps the console in step with one flag shared by the whole
 * process. A touch's end point goes to onTapEnded, which advances or resets the position; the
 * tenth hit flips the flag, and updateConsole adds or removes the console to match. updateConsole
 * also runs when a scene's enter transition ends, so a flag switched in one scene takes effect in
 * the next. init has to succeed first, because it makes the listener that the transition hooks
 * register and remove.
 */
#include "interfaces/SceneBase.h"

#include "UXCommandPool.h"
#include "UXConsole.h"
#include "UXData.h"
#include "common/ChipArithmetic.h"
#include "components/DataIds.h"
#include "stage/events/Event.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <memory>

namespace kartoval {

namespace {

bool consoleEnabled = false;

std::unique_ptr<ux::CommandPool<>> makeFlagCommands(SceneBase* scene) {
    auto pool = std::make_unique<ux::CommandPool<>>();
    pool->addCommand({"SUBSCRIBE", "TEST", "CHANNEL"}, [scene] { scene->subscribeTestTopic(); });
    pool->addCommand({"ENABLE", "DEV", "MODE"},
                     [] { ux::set<data::DeveloperModeInfo>(true); });
    pool->addCommand({"DISABLE", "DEV", "MODE"},
                     [] { ux::set<data::DeveloperModeInfo>(false); });
    return pool;
}

std::unique_ptr<ux::CommandPool<int>> makeMoneyCommands() {
    auto pool = std::make_unique<ux::CommandPool<int>>();
    // The trailing 0u below is the seat whose balance changes: the user's own.
    pool->addCommand({"ADD", "MONEY", "%"}, [](const int& amount) {
        ux::getAndSet<data::MoneyInfo>(
            [amount](long long& balance) {
                balance = SceneBase::addChipsSaturating(balance, amount);
            },
            0u);
    });
    return pool;
}

} // namespace

bool SceneBase::isConsoleEnabled() {
    return consoleEnabled;
}

void SceneBase::resetConsoleEnabled() {
    consoleEnabled = false;
}

long long SceneBase::addChipsSaturating(long long balance, std::int32_t amount) {
    // The lower bound is applied after the sum: a balance of 100 with an amount of -250 ends at 0,
    // not -150.
    return std::max(0LL, addChips(balance, amount));
}

bool SceneBase::init() {
    if (!Widget::init()) {
        return false;
    }
    // The entries are indexes into zones_: 0 is the left square, 1 the right one.
    sequence_ = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    sequencePosition_ = 0;
    const stage::Size window = stage::Director::getInstance().getWinSize();
    // The inset is half the square's side, so each square touches its window edge. In a window 960
    // wide and 640 high the left one spans x 0 to 50 and y 295 to 345.
    zones_ = {stage::Vec2(ZoneInset, window.height / 2),
              stage::Vec2(window.width - ZoneInset, window.height / 2)};
    touchListener_ = stage::EventListenerTouchOneByOne::create();
    // The listener only watches: touches must still reach the scene's own controls.
    touchListener_->setSwallowTouches(false);
    // Every touch is accepted wherever it begins; only its end point is tested.
    touchListener_->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
    touchListener_->onTouchEnded = [this](stage::Touch* touch, stage::Event*) {
        onTapEnded(touch->getLocation());
    };
    return true;
}

void SceneBase::onEnterTransitionDidFinish() {
    Widget::onEnterTransitionDidFinish();
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    updateConsole();
}

void SceneBase::onExitTransitionDidStart() {
    Widget::onExitTransitionDidStart();
    stage::Director::getInstance().getEventDispatcher().removeEventListener(touchListener_.get());
}

bool SceneBase::isInZone(unsigned zone, stage::Vec2 location) const {
    const stage::Vec2 centre = zones_[zone];
    const float half = ZoneSize / 2;
    return location.x >= centre.x - half && location.x <= centre.x + half &&
           location.y >= centre.y - half && location.y <= centre.y + half;
}

void SceneBase::onTapEnded(stage::Vec2 location) {
    for (unsigned zone = 0; zone < zones_.size(); ++zone) {
        // A square that was hit out of turn is passed over like a miss, so the loop runs out and
        // the position returns to 0. With three hits made the right square is due; a tap on the
        // left one then starts over and does not count as a new first hit.
        if (!isInZone(zone, location) || sequence_[sequencePosition_] != zone) {
            continue;
        }
        if (++sequencePosition_ == SequenceLength) {
            consoleEnabled = !consoleEnabled;
            updateConsole();
            sequencePosition_ = 0;
        }
        return;
    }
    sequencePosition_ = 0;
}

void SceneBase::updateConsole() {
    if (consoleEnabled) {
        addConsole();
    } else {
        removeConsole();
    }
}

void SceneBase::addConsole() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    // An existing console is kept, so repeated updateConsole calls never stack a second one.
    if (console_ || !scene) {
        return;
    }
    console_ = ux::Console::create();
    if (!console_) {
        return;
    }
    // Anchored by its top left corner, the console hangs from the window's top left.
    console_->setAnchorPoint({0, 1});
    console_->setPosition({0, stage::Director::getInstance().getWinSize().height});
    scene->addChild(console_, ConsoleZOrder);
    console_->addCommandPool(makeFlagCommands(this));
    console_->addCommandPool(makeMoneyCommands());
}

void SceneBase::removeConsole() {
    if (console_) {
        console_->removeFromParent();
        // Clearing the pointer is what lets addConsole build a new console later.
        console_ = nullptr;
    }
}

} // namespace kartoval
