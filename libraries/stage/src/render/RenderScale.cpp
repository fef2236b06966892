/*
 * Reads scale and window size from the director; a scale that is not positive becomes 1, so
 * callers can divide by it.
 */
#include "render/RenderScale.h"

#include "stage/scene/Director.h"

namespace stage {

float renderContentScale() {
    const float scale = Director::getInstance().getContentScaleFactor();
    return scale > 0 ? scale : 1.0f;
}

Size renderWindowSize() {
    return Director::getInstance().getWinSize();
}

} // namespace stage
