#pragma once

// Scene-file loader of buttons. Besides the widget properties it handles
// "titleText" (string), "titleFontName" (font), "titleFontSize" (scaled
// float), "titleColor" (color), "titleAnchorPoint" (point), "zoomScale"
// (float), "pressedActionEnabled" and "scale9Enabled" (check), and the three
// pictures: "normalSpriteFrameEnabled", "pressedSpriteFrameEnabled" and
// "disabledSpriteFrameEnabled" (check) all set one flag, off when a node
// starts, and while it is on "normalSpriteFrame", "pressedSpriteFrame" and
// "disabledSpriteFrame" (spriteFrame) load that state's picture: a file
// under the reader's root path without a sheet, a frame of the sheet (loaded
// once per read) with one. A file writes each flag before its picture.

#include "UXUiWidgetLoader.h"

#include "stage/scenefile/DefaultLoaders.h"

namespace ux {

class UiButtonLoader : public UiWidgetLoader {
public:
    static UiButtonLoader* loader();
    bool init() override;

    stage::Node* createNode(stage::Node* parent, stage::scenefile::Reader& reader) override;
    void applyCheck(stage::Node* node, const Property& property, bool value) override;
    void applyColor(stage::Node* node, const Property& property, stage::Color3B value) override;
    void applyPoint(stage::Node* node, const Property& property, stage::Vec2 value) override;
    void applyFloat(stage::Node* node, const Property& property, float value) override;
    void applyScaledFloat(stage::Node* node, const Property& property, float value) override;
    void applyString(stage::Node* node, const Property& property,
                     const std::string& value) override;
    void applyFont(stage::Node* node, const Property& property, const std::string& value) override;
    void applySpriteFrame(stage::Node* node, const Property& property,
                          stage::SpriteFrame* frame) override;
    stage::SpriteFrame* resolveSpriteFrame(stage::Node* node, const Property& property,
                                           const stage::scenefile::SpriteFrameName& name) override;

private:
    // The platform's button loader does what these names mean; it
    // remembers the picture's name and kind that the button loads by.
    stage::RefPtr<stage::scenefile::ButtonLoader> buttonProperties_;
    detail::PerNodeState<bool> imageEnabled_;
};

} // namespace ux
