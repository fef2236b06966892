#pragma once

// Scene-file loader of layouts: a widget with a solid background colour.
// Besides the widget properties it handles "backgroundColor" (color) and
// "backgroundColorOpacity" (byte).

#include "UXUiWidgetLoader.h"

#include "stage/scenefile/DefaultLoaders.h"

namespace ux {

class UiLayoutLoader : public UiWidgetLoader {
public:
    static UiLayoutLoader* loader();
    bool init() override;

    stage::Node* createNode(stage::Node* parent, stage::scenefile::Reader& reader) override;
    void applyColor(stage::Node* node, const Property& property, stage::Color3B value) override;
    void applyByte(stage::Node* node, const Property& property, uint8_t value) override;

private:
    stage::RefPtr<stage::scenefile::LayoutLoader> layoutProperties_;
};

} // namespace ux
