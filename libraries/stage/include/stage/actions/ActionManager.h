#pragma once

#include "stage/base/Ref.h"

#include <cstddef>
#include <vector>

namespace stage {

class Action;
class Node;

// Steps every running action once per frame, in the order the actions were
// run, whatever their targets. Actions run during a step are first stepped in
// the next frame. Stopping an action, or removing or destroying its target,
// from anywhere (its own callback included) is safe. Main thread only.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target and retains it until it is done or
    // removed. An action that is already running is refused (logged).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float deltaSeconds);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool paused;
        bool removed;
    };

    template <typename Predicate>
    void removeWhere(Predicate predicate);
    void setPaused(const Node* target, bool paused);

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    bool updating_ = false;
};

} // namespace stage
