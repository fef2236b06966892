/*
 * Registers a keyboard listener for one node and turns a released back key into
 * onBackButtonPressed. The template in the header calls registerListener when it is constructed
 * and unregisterListener when it is destroyed, so the two frame the listener's whole life.
 */
#include "UXBackButtonListener.h"

#include "UXAssert.h"
#include "stage/events/Event.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"

namespace ux::detail {

BackButtonListenerBase::~BackButtonListenerBase() = default;

void BackButtonListenerBase::registerListener(stage::Node* node) {
    UX_ASSERT_MSG(!listener_, "the back-key listener is registered twice");
    // A second registration keeps the first listener, and a null node registers nothing.
    if (listener_ || !node) {
        return;
    }
    listener_ = stage::EventListenerKeyboard::create();
    // The closure keeps raw pointers to the mix-in and the node, so the listener has to be removed
    // before either is destroyed.
    listener_->onKeyReleased = [this, node](stage::KeyCode code, stage::Event* event) {
        onKeyReleased(node, code, event);
    };
    stage::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_.get(), node);
}

void BackButtonListenerBase::unregisterListener() {
    UX_ASSERT_MSG(listener_, "the back-key listener is unregistered without a listener");
    if (listener_) {
        stage::Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_ = nullptr;
    }
}

void BackButtonListenerBase::onKeyReleased(stage::Node* node, stage::KeyCode code,
                                           stage::Event* event) {
    if (code != stage::KeyCode::Back) {
        return;
    }
    // While the node is not running the event is left alone, so another listener can still answer
    // the key.
    if (node->isRunning()) {
        onBackButtonPressed();
        event->stopPropagation();
    }
}

} // namespace ux::detail
