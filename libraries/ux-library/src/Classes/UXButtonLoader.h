#pragma once

// Scene-file loader of the extended button (`ux::detail::ButtonEx`): the
// button properties, and "pressedSpriteFrameBrightness" (float), the pressed
// picture's own brightness. The game derives its button loaders from it.

#include "UXUiButtonLoader.h"

namespace ux {

class ButtonLoader : public UiButtonLoader {
public:
    stage::Node* createNode(stage::Node* parent, stage::scenefile::Reader& reader) override;
    void applyFloat(stage::Node* node, const Property& property, float value) override;
};

} // namespace ux
