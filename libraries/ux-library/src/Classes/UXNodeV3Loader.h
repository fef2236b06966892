#pragma once

// The toolkit's node loader: the base of its scene-file loaders. It makes a
// plain node and handles "localZOrderOverridden" (check), which lets a later
// "localZOrder" (integer) of the same node take effect (without it the value
// is dropped), "cascadeColorEnabled", "cascadeOpacityEnabled" (check),
// "color" (color) and "opacity" (byte). Other names go to the platform's
// node loader.

#include "UXPerNodeState.h"

#include "stage/scenefile/NodeLoader.h"

namespace ux {

class NodeV3Loader : public stage::scenefile::NodeLoader {
public:
    using Property = stage::scenefile::Property;

    void applyCheck(stage::Node* node, const Property& property, bool value) override;
    void applyColor(stage::Node* node, const Property& property, stage::Color3B value) override;
    void applyByte(stage::Node* node, const Property& property, uint8_t value) override;
    void applyInteger(stage::Node* node, const Property& property, int value) override;

private:
    detail::PerNodeState<bool> zOrderOverridden_;
};

} // namespace ux
