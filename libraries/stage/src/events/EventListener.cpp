/*
 * Creates the three kinds of listener through the shared stage::create helper.
 */
#include "stage/events/EventListener.h"

namespace stage {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return stage::create<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return stage::create<EventListenerKeyboard>();
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return stage::create<EventListenerCustom>(eventName, std::move(callback));
}

// The dispatcher compares this name for equality with each custom event's name and passes over a
// listener whose callback is empty, so an empty callback is accepted here.
bool EventListenerCustom::init(const std::string& eventName,
                               std::function<void(EventCustom*)> callback) {
    eventName_ = eventName;
    callback_ = std::move(callback);
    return true;
}

} // namespace stage
