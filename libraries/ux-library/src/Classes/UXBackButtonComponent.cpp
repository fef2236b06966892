/*
 * Ties a keyboard listener to the time the component spends on a node. onAttach creates and
 * registers it, onDetach removes and drops it, and the destructor removes one that is still held.
 * A released back key reaches onKeyReleased, which calls the callback and stops the event.
 */
#include "UXBackButtonComponent.h"

#include "UXAssert.h"
#include "stage/events/Event.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"

#include <utility>

namespace ux {

BackButtonComponent* BackButtonComponent::create(Callback callback) {
    return stage::create<BackButtonComponent>(std::move(callback));
}

BackButtonComponent::~BackButtonComponent() {
    // The listener's closure holds a raw pointer to this component, so it must not stay registered
    // after the component is gone.
    if (listener_) {
        stage::Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
    }
}

bool BackButtonComponent::initWithCallback(Callback callback) {
    if (!Component::init()) {
        return false;
    }
    // A missing callback is logged but does not fail the init; onKeyReleased then lets the key
    // pass on to other listeners.
    UX_ASSERT_MSG(callback, "the back-key component needs a callback");
    callback_ = std::move(callback);
    return true;
}

void BackButtonComponent::onAttach() {
    Component::onAttach();
    UX_ASSERT_MSG(!listener_, "the back-key component is attached twice");
    // Keeping the first listener matters: overwriting it would lose the pointer needed to remove
    // it.
    if (listener_) {
        return;
    }
    listener_ = stage::EventListenerKeyboard::create();
    listener_->onKeyReleased = [this](stage::KeyCode code, stage::Event* event) {
        onKeyReleased(code, event);
    };
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_.get(), getOwner());
}

void BackButtonComponent::onDetach() {
    Component::onDetach();
    UX_ASSERT_MSG(listener_, "the back-key component is detached without a listener");
    if (listener_) {
        stage::Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_ = nullptr;
    }
}

void BackButtonComponent::onKeyReleased(stage::KeyCode code, stage::Event* event) {
    if (code != stage::KeyCode::Back) {
        return;
    }
    stage::Node* owner = getOwner();
    if (owner && owner->isRunning() && callback_) {
        callback_();
        event->stopPropagation();
    }
}

} // namespace ux
