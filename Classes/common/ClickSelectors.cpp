/*
 * Stores the handler as the active click callback, dropping the sender argument, and returns a
 * fixed placeholder function as the selector's target.
 */
#include "common/ClickSelectors.h"

#include "UXUiWidgetCallback.h"

namespace kartoval {

stage::scenefile::ClickHandler parkClickCallback(std::function<void()> handler) {
    ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
        [handler = std::move(handler)](stage::Ref*) { handler(); });
    return &ux::detail::DummyRef::dummyFunction;
}

} // namespace kartoval
