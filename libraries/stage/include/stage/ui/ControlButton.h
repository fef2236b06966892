#pragma once

#include "stage/math/Color.h"
#include "stage/ui/Control.h"

#include <array>
#include <string>

namespace stage {
class Label;
class Scale9Sprite;
class SpriteFrame;
} // namespace stage

namespace stage::ui {

// A control with a background picture and a title per state (normal,
// highlighted, disabled, selected); a state without its own shows the
// normal one. Its size is the preferred size when one is set, else the
// normal background's size (else the title's). With zoom on touch down it
// grows by a tenth while pressed. A press that ends on it sends touch up inside.
class ControlButton : public Control {
public:
    static constexpr float ZoomScale = 1.1f;

    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* normalBackground);
    bool init() override;
    bool init(Scale9Sprite* normalBackground);

    // The sprite becomes a child of the button; null removes the state's own.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    // A sliced sprite made from the frame; null removes the state's own.
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    // The state's own, or null.
    Scale9Sprite* getBackgroundSpriteForState(State state) const;

    void setTitleForState(const std::string& title, State state);
    // The state's own, else the normal title.
    const std::string& getTitleForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    Label* getTitleLabel() const { return title_; }

    // Zero: no preferred size.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool isZoomOnTouchDown() const { return zoomOnTouchDown_; }

protected:
    void stateChanged() override;

private:
    struct StateLook {
        Scale9Sprite* background = nullptr;
        bool hasTitle = false;
        std::string title;
        bool hasTitleColor = false;
        Color3B titleColor = Color3B::white();
    };

    static size_t indexOf(State state) { return static_cast<size_t>(state); }
    const StateLook& lookOf(State state) const;
    void layOut();

    std::array<StateLook, 4> looks_;
    Label* title_ = nullptr;
    Size preferredSize_;
    bool zoomOnTouchDown_ = true;
};

} // namespace stage::ui
