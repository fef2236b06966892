#pragma once

// How a scene file's "block" property reaches a widget. The owner's selector
// resolver parks the handler it wants attached here (a click or a touch
// handler) and answers with `DummyRef::dummyFunction`; the widget loader's
// "block" hook then attaches the parked handler and empties it, so one
// parked handler serves exactly the next "block" property. Process-wide,
// main thread only.

#include "stage/ui/Widget.h"

namespace ux::detail {

class UiWidgetCallback {
public:
    using TouchCallback = stage::ui::Widget::TouchListener;
    using ClickCallback = stage::ui::Widget::ClickListener;

    static UiWidgetCallback& getInstance();

    // Each setter empties the other kind: at most one handler is parked.
    void setActiveClickCallback(ClickCallback callback);
    void setActiveTouchCallback(TouchCallback callback);
    ClickCallback& getActiveClickCallback() { return click_; }
    TouchCallback& getActiveTouchCallback() { return touch_; }

private:
    UiWidgetCallback() = default;

    TouchCallback touch_;
    ClickCallback click_;
};

// The selector a resolver answers with once it has parked a handler.
struct DummyRef {
    static void dummyFunction(stage::Ref* /*sender*/) {}
};

} // namespace ux::detail
