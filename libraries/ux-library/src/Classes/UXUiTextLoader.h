#pragma once

// Scene-file loader of text widgets. Besides the widget properties it
// handles "string" (text), "fontName" (font), "fontSize" (scaled float),
// "textColor" (color, opaque), "textAreaSize" (size), the alignments
// "textHorizontalAlignment" and "textVerticalAlignment" (labelled integer),
// "touchScaleChangeEnabled" (check), the shadow ("shadowEnabled",
// "shadowColor", "shadowOpacity", "shadowOffset", then "shadowBlurRadius"
// applies it) and the outline ("outlineEnabled", "outlineColor",
// "outlineOpacity", then "outlineSize" applies it). Shadow and outline
// settings belong to the node being read: a node never uses another node's.

#include "UXUiWidgetLoader.h"

#include "stage/scenefile/DefaultLoaders.h"

namespace ux {

class UiTextLoader : public UiWidgetLoader {
public:
    static UiTextLoader* loader();
    bool init() override;

    stage::Node* createNode(stage::Node* parent, stage::scenefile::Reader& reader) override;
    void applyCheck(stage::Node* node, const Property& property, bool value) override;
    void applyColor(stage::Node* node, const Property& property, stage::Color3B value) override;
    void applyByte(stage::Node* node, const Property& property, uint8_t value) override;
    void applyInteger(stage::Node* node, const Property& property, int value) override;
    void applyLabelledInteger(stage::Node* node, const Property& property, int value) override;
    void applyPoint(stage::Node* node, const Property& property, stage::Vec2 value) override;
    void applySize(stage::Node* node, const Property& property, stage::Size value) override;
    void applyScaledFloat(stage::Node* node, const Property& property, float value) override;
    void applyText(stage::Node* node, const Property& property, const std::string& value) override;
    void applyFont(stage::Node* node, const Property& property, const std::string& value) override;

private:
    // The platform's text loader does what these names mean.
    stage::RefPtr<stage::scenefile::TextLoader> textProperties_;
};

} // namespace ux
