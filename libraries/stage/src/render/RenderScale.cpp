#include "render/RenderScale.h"

namespace stage {

float renderContentScale() {
    return 1.0f;
}

} // namespace stage
