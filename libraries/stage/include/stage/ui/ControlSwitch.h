#pragma once

#include "stage/ui/Control.h"

#include <string>

namespace stage {
class ClippingNode;
class DrawNode;
class Sprite;
} // namespace stage

namespace stage::ui {

// An on/off switch: the on picture, the thumb and the off picture side by
// side on a track that slides under a window the size of the mask picture
// (the mask gives the size; the window is its rectangle). On, the thumb sits
// at the right end with the on picture showing; off, at the left end. A tap
// toggles it; every change of value sends value changed.
class ControlSwitch : public Control {
public:
    static constexpr float SlideDuration = 0.2f;
    static constexpr int SlideActionTag = 0x5317;

    // Picture files through the search paths.
    static ControlSwitch* create(const std::string& maskFile, const std::string& onFile,
                                 const std::string& offFile, const std::string& thumbFile);
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    bool init() override { return false; }
    bool init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);

    // Animated: the track slides there over SlideDuration.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }

    void onTouchEnded(Touch* touch, Event* event) override;

private:
    // Where the track's origin lies for each value.
    float trackX(bool on) const;

    ClippingNode* window_ = nullptr;
    Node* track_ = nullptr;
    Sprite* thumb_ = nullptr;
    bool on_ = false;
};

} // namespace stage::ui
