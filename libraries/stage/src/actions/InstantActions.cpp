/*
 * Actions that do their whole work in one execute call: run a function, show, hide, remove or
 * place the target node. Their init methods only store what execute will need. Apart from the
 * function call, execute uses target_ directly, so a target must be set before it runs.
 */
#include "stage/actions/InstantActions.h"

#include "stage/scene/Node.h"

namespace stage {

CallFunc* CallFunc::create(std::function<void()> function) {
    return stage::create<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, so an action made without a function does
    // nothing.
    if (function_) {
        function_();
    }
}

Show* Show::create() {
    return stage::create<Show>();
}

void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return stage::create<Hide>();
}

void Hide::execute() {
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return stage::create<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(Vec2 position) {
    return stage::create<Place>(position);
}

bool Place::init(Vec2 position) {
    position_ = position;
    return true;
}

void Place::execute() {
    target_->setPosition(position_);
}

} // namespace stage
