/*
 * Holds one handler between the resolver and the widget loader; storing either kind clears the
 * other, so a leftover handler cannot win.
 */
#include "UXUiWidgetCallback.h"

namespace ux::detail {

UiWidgetCallback& UiWidgetCallback::getInstance() {
    static UiWidgetCallback instance;
    return instance;
}

void UiWidgetCallback::setActiveClickCallback(ClickCallback callback) {
    click_ = std::move(callback);
    touch_ = nullptr;
}

void UiWidgetCallback::setActiveTouchCallback(TouchCallback callback) {
    touch_ = std::move(callback);
    click_ = nullptr;
}

} // namespace ux::detail
