/*
 * Keeps the running actions and steps them once per update. Since a step can add or remove
 * actions, the list being walked never changes shape: additions wait in a second list and removals
 * only set a flag. When the walk is over, flagged entries are taken out and the waiting ones join
 * the main list, to get their first step in the next update.
 */
#include "stage/actions/ActionManager.h"

#include "base/TakeIf.h"
#include "stage/actions/Action.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <algorithm>

namespace stage {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logAt(LogLevel::Error, "ActionManager::addAction: null action or target");
        return;
    }
    // An action's target doubles as its running mark, so one action cannot be in the lists twice.
    if (action->getTarget()) {
        logAt(LogLevel::Error, "ActionManager::addAction: the action is running already");
        return;
    }
    Entry entry{RefPtr<Action>(action), target, paused, false};
    // Starts at once, even when paused or added during an update; only the stepping waits.
    action->startWithTarget(target);
    (updating_ ? pending_ : entries_).push_back(std::move(entry));
}

// Matches in both lists are stopped immediately but merely flagged. Entries flagged earlier are
// skipped, so no action is stopped twice.
template <typename Predicate>
void ActionManager::removeWhere(Predicate predicate) {
    // Stopping runs no user code, but the entries are only erased outside a step.
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& entry : *list) {
            if (!entry.removed && predicate(entry)) {
                entry.removed = true;
                entry.action->stop();
            }
        }
    }
    if (!updating_) {
        // Dies here, after the list is consistent again.
        const std::vector<Entry> finished =
            takeIf(entries_, [](const Entry& entry) { return entry.removed; });
    }
}

void ActionManager::removeAction(Action* action) {
    removeWhere([action](const Entry& entry) { return entry.action == action; });
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    // Only the first match goes, looking through running entries before pending ones; others with
    // the same tag stay.
    bool first = true;
    removeWhere([&](const Entry& entry) {
        if (first && entry.target == target && entry.action->getTag() == tag) {
            first = false;
            return true;
        }
        return false;
    });
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    removeWhere([target](const Entry& entry) { return entry.target == target; });
}

void ActionManager::removeAllActions() {
    removeWhere([](const Entry&) { return true; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto* list : {&entries_, &pending_}) {
        for (const Entry& entry : *list) {
            if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
                return entry.action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t count = 0;
    for (const auto* list : {&entries_, &pending_}) {
        for (const Entry& entry : *list) {
            count += !entry.removed && entry.target == target;
        }
    }
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    setPaused(target, true);
}

void ActionManager::resumeTarget(const Node* target) {
    setPaused(target, false);
}

// Affects the entries present now; an action added to the target later follows its own paused
// argument.
void ActionManager::setPaused(const Node* target, bool paused) {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& entry : *list) {
            if (entry.target == target) {
                entry.paused = paused;
            }
        }
    }
}

void ActionManager::update(float deltaSeconds) {
    // A step that calls update again gets nothing, as a nested walk would step entries twice.
    if (updating_) {
        return;
    }
    updating_ = true;
    // Actions added meanwhile wait in `pending_`, so the entries do not move.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].paused) {
            continue;
        }
        // Holds the action for the whole step, whatever the step does to its entry.
        RefPtr<Action> action = entries_[i].action;
        action->step(deltaSeconds);
        Entry& entry = entries_[i];
        // The step may have removed its own action, which was then stopped already.
        if (!entry.removed && action->isDone()) {
            entry.removed = true;
            action->stop();
        }
    }
    updating_ = false;
    // A finished action may hold the last reference to a node, whose
    // destructor removes its actions: the lists are made whole first.
    std::vector<Entry> finished =
        takeIf(entries_, [](const Entry& entry) { return entry.removed; });
    // Actions both added and removed during the walk end here without having been stepped.
    std::vector<Entry> dropped = takeIf(pending_, [](const Entry& entry) { return entry.removed; });
    std::vector<Entry> started = std::move(pending_);
    pending_.clear();
    for (Entry& entry : started) {
        entries_.push_back(std::move(entry));
    }
}

} // namespace stage
