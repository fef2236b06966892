#pragma once

// The base of every modal window. `show(level)` and `hide()` go through the
// dialog manager (UXDialogManager.h), which stacks the dialogs of each scene,
// pauses what lies below the top one and plays the transitions; the dialog
// itself holds its scaling policy, its level, whether it is active, the
// transitions, and four prioritised callback lists (will show, did show,
// will hide, did hide).
//
// The dialog's touch test is inverted: with touches enabled, a tap outside
// its content is a click on it, and an active dialog closes on it. Touches
// inside go to its children as usual.
//
// Scaling: the dialog is first scaled to cover the window; `show` then
// scales it to 0.65 of the window along its limiting side (`autoScale_`)
// and/or to `fixedRatio_` of it. A subclass sets both in its own init before
// the base init runs. A dialog without a content size keeps its scale.

#include "stage/actions/Action.h"
#include "stage/base/Ref.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <utility>
#include <vector>

namespace ux {

// Orders pairs by their second members.
template <typename Compare = std::less<>>
struct Compare2nd {
    template <typename Pair>
    bool operator()(const Pair& first, const Pair& second) const {
        return Compare()(first.second, second.second);
    }
};

namespace dialog {

class DialogTree;

class Dialog : public stage::ui::Widget {
public:
    // As a requested level: above the current top dialog.
    static constexpr unsigned TopLevel = 123456;
    // The local z-order of a container in the node below it.
    static constexpr int ContainerLocalZOrder = 123456;

    using Callback = std::function<void(Dialog*)>;
    using CallbackList = std::vector<std::pair<Callback, int>>;

    static Dialog* create();
    bool init() override;

    // Opens the dialog at `level` (TopLevel: above the current top). A
    // parentless dialog gets a window-sized container first.
    virtual void show(unsigned level = TopLevel);
    virtual void hide();
    // The dialog's parent, which the dialog tree hangs below the running node.
    virtual stage::Node* getContainer();
    virtual const stage::Node* getContainer() const;
    virtual void setActive(bool active);
    virtual void onClickedOutside();
    virtual void onDialogWillShow();
    virtual void onDialogDidShow();
    virtual void onDialogWillHide();
    virtual void onDialogDidHide();

    bool isActive() const { return active_; }
    unsigned getDialogLevel() const { return dialogLevel_; }

    Dialog* addDialogWillShowCallback(Callback callback, int priority = 0);
    Dialog* addDialogDidShowCallback(Callback callback, int priority = 0);
    Dialog* addDialogWillHideCallback(Callback callback, int priority = 0);
    Dialog* addDialogDidHideCallback(Callback callback, int priority = 0);
    Dialog* addShowingTransition(stage::FiniteTimeAction* transition);
    Dialog* addHidingTransition(stage::FiniteTimeAction* transition);

    const std::vector<stage::RefPtr<stage::FiniteTimeAction>>& getShowingTransitions() const {
        return showingTransitions_;
    }
    const std::vector<stage::RefPtr<stage::FiniteTimeAction>>& getHidingTransitions() const {
        return hidingTransitions_;
    }
    stage::Node* getActionNode() const { return actionNode_; }

    // Gives a parentless dialog a window-sized container.
    void ensureContainer();

    // The inverted test: true outside the dialog's own rectangle.
    bool hitTest(stage::Vec2 worldPoint) const override;

protected:
    // Sorts the list by priority (stable) and calls each callback with the
    // dialog, which stays alive meanwhile. Callbacks added during the walk
    // are kept for the next one.
    void invokeCallbacks(CallbackList& callbacks);

    bool autoScale_ = true;
    float fixedRatio_ = 0;

private:
    friend class DialogTree;

    void applyShowScale();
    // Logs the notification's signature and runs its callbacks.
    void notify(const char* signature, CallbackList& callbacks);
    Dialog* appendCallback(CallbackList& callbacks, Callback callback, int priority);

    unsigned dialogLevel_ = 0;
    bool active_ = false;
    stage::Node* actionNode_ = nullptr;
    std::vector<stage::RefPtr<stage::FiniteTimeAction>> showingTransitions_;
    std::vector<stage::RefPtr<stage::FiniteTimeAction>> hidingTransitions_;
    CallbackList willShowCallbacks_;
    CallbackList didShowCallbacks_;
    CallbackList willHideCallbacks_;
    CallbackList didHideCallbacks_;
};

} // namespace dialog
} // namespace ux
