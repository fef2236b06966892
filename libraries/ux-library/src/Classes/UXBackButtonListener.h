#pragma once

// A mix-in that answers the back key (key code 6, on release) with the
// virtual onBackButtonPressed of the node class that mixes it in, while that
// node runs and is not paused. It listens at scene-graph priority from the
// object's construction to its destruction, so of two stacked dialogs only
// the upper one (the lower is paused) answers, and it stops the event.
//
//     class ExitDialog : public ux::dialog::Dialog,
//                        public ux::BackButtonListener<ExitDialog> {
//     public:
//         ExitDialog() : BackButtonListener(this) {}
//         void onBackButtonPressed() override { hide(); }
//     };
//
// The node class comes first among the bases, and the mix-in is handed the
// object itself: a node under construction cannot be reached from the
// mix-in by a cast.

#include "stage/base/Ref.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class Node;
enum class KeyCode : int;
} // namespace stage

namespace ux {
namespace detail {

class BackButtonListenerBase {
public:
    virtual ~BackButtonListenerBase();
    virtual void onBackButtonPressed() = 0;

    void registerListener(stage::Node* node);
    void unregisterListener();
    void onKeyReleased(stage::Node* node, stage::KeyCode code, stage::Event* event);

protected:
    BackButtonListenerBase() = default;
    BackButtonListenerBase(const BackButtonListenerBase&) = delete;
    BackButtonListenerBase& operator=(const BackButtonListenerBase&) = delete;

private:
    stage::RefPtr<stage::EventListenerKeyboard> listener_;
};

} // namespace detail

template <typename T>
class BackButtonListener : public detail::BackButtonListenerBase {
public:
    explicit BackButtonListener(T* self) { registerListener(self); }
    ~BackButtonListener() override { unregisterListener(); }
};

} // namespace ux
