#pragma once

// The button of the whole interface. Compared with the platform's button:
// - its three pictures are HSV-tintable scale-9 sprites: without a disabled
//   picture it looks disabled by showing its normal one at saturation 0, and
//   the pressed picture can be brightened on its own;
// - everything it shows (pictures, title, and every child that code or a
//   scene file adds) sits in one inner container, which the press zoom
//   scales, so children zoom with the pictures and the hit area grows with
//   the zoom;
// - the zoom is animated over a settable duration on a private node that
//   dialogs never pause, so a zoom under way when a dialog opens completes;
// - code can attach callbacks for began, moved and ended touches that get
//   the engine's touch and event.
// Main thread only.

#include "stage/ui/Button.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Event;
class Touch;
} // namespace stage

namespace ux {
class Scale9SpriteWithHsv;
}

namespace ux::detail {

class ButtonEx : public stage::ui::Button {
public:
    using TouchCallback = std::function<void(stage::Touch*, stage::Event*)>;
    using HitTester = std::function<bool(stage::Touch*, stage::Node*)>;

    static constexpr float DefaultZoomingDuration = 0.05f;

    static ButtonEx* create();
    // Scale-9 is on for a button made from pictures.
    static ButtonEx* create(const std::string& normalImage, const std::string& pressedImage,
                            const std::string& disabledImage,
                            stage::ui::TextureKind textureType = stage::ui::TextureKind::LocalFile);
    ~ButtonEx() override;
    using Button::init;
    bool init() override;

    // --- appearance ---
    // Of the normal picture (while enabled) and the pressed picture.
    void setSaturation(float saturation);
    float getSaturation() const { return saturation_; }
    // Of the normal and the pressed picture; the disabled one keeps its own.
    void setBrightness(float brightness);
    float getBrightness() const { return brightness_; }
    // The pressed picture's brightness alone, until the next setBrightness.
    void pressedStateBrightness(float brightness);
    void setZoomingDuration(float seconds) { zoomingDuration_ = seconds; }
    float getZoomingDuration() const { return zoomingDuration_; }

    Scale9SpriteWithHsv* getRendererNormal() const;
    Scale9SpriteWithHsv* getRendererClicked() const;
    Scale9SpriteWithHsv* getRendererDisabled() const;
    stage::ui::Widget* getContainer() { return container_; }
    const stage::ui::Widget* getContainer() const { return container_; }
    std::string getDescription() const { return "ux::ButtonEx"; }

    // --- children: all of them live in the container ---
    using Button::addChild;
    void addChild(stage::Node* child) override;
    void addChild(stage::Node* child, int localZOrder) override;
    void addChild(stage::Node* child, int localZOrder, int tag) override;
    void addChild(stage::Node* child, int localZOrder, const std::string& name) override;
    stage::Node* getChildByTag(int tag) const override;
    stage::Node* getChildByName(std::string_view name) const override;
    using Button::getChildByName;
    const std::vector<stage::Node*>& getChildren() const override;
    size_t getChildrenCount() const override;
    void removeChild(stage::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    // The container itself is reordered within the button.
    void reorderChild(stage::Node* child, int localZOrder) override;

    void setCascadeColorEnabled(bool enabled) override;
    void setCascadeOpacityEnabled(bool enabled) override;

    // The container's: a zoomed button hit-tests at its zoomed size.
    bool hitTest(stage::Vec2 worldPoint) const override;

    // --- touches ---
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    // Each replaces the widget's one touch-event listener: only the callback
    // set last is active, and a listener a scene file attached is gone.
    void setTouchBeganCallback(TouchCallback callback);
    void setTouchMovedCallback(TouchCallback callback);
    void setTouchEndedCallback(TouchCallback callback);
    // Whether the touch is on the node's content rectangle, edges included.
    static const HitTester& getDefaultHitTester();

    // Shows the current state again when its picture's adaptation is pending,
    // so a new picture appears with the right visibility, tint and zoom.
    virtual void updateTexture();

protected:
    stage::ui::Widget* makeCloneInstance() const override;
    void copyClassProperties(const stage::ui::Widget* source) override;
    void buildRenderers() override;
    stage::Scale9Sprite* makeImageRenderer() override;
    void refreshRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;

private:
    using TouchForward = void (stage::ui::Widget::*)(stage::Touch*, stage::Event*);

    void hideImages();
    void zoomContainer(float scale);
    void setTouchCallback(stage::ui::TouchEventType type, TouchCallback callback);
    // Runs a touch handler of the widget with the touch and event at hand.
    template <typename Handler>
    auto forwardTouch(stage::Touch* touch, stage::Event* event, Handler&& handler);

    float saturation_ = 1;
    float brightness_ = 0;
    float zoomingDuration_ = DefaultZoomingDuration;
    stage::Node* actionNode_ = nullptr;
    stage::Touch* currentTouch_ = nullptr;
    stage::Event* currentEvent_ = nullptr;
    stage::ui::Widget* container_ = nullptr;
};

} // namespace ux::detail
