#pragma once

// Scene-file loader of plain widgets. Besides the node properties of
// `ux::NodeV3Loader` it handles "enabled", "bright", "highlighted",
// "ignoreContentAdaptWithSize", "touchEnabled", "swallowTouches",
// "propagateTouchEvents" (check), "sizeType" and "positionType" (labelled
// integer: 0 absolute, 1 percent of the parent's size, which takes the size
// or position set before as a fraction; a parent without size gives 0), and
// "block": the handler parked in `ux::detail::UiWidgetCallback` becomes the
// widget's touch or click listener.

#include "UXNodeV3Loader.h"

#include "stage/scenefile/DefaultLoaders.h"


namespace ux {

class UiWidgetLoader : public NodeV3Loader {
public:
    static UiWidgetLoader* loader();
    bool init() override;

    stage::Node* createNode(stage::Node* parent, stage::scenefile::Reader& reader) override;
    void applyCheck(stage::Node* node, const Property& property, bool value) override;
    void applyLabelledInteger(stage::Node* node, const Property& property, int value) override;
    void applyBlock(stage::Node* node, const Property& property,
                    const stage::scenefile::BlockData* block) override;

private:
    // The platform's widget loader does what these names mean.
    stage::RefPtr<stage::scenefile::WidgetLoader> widgetProperties_;
};

} // namespace ux
