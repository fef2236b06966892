/*
 * Builds a plain Component through the shared stage::create helper.
 */
#include "stage/scene/Component.h"

namespace stage {

Component* Component::create() {
    return stage::create<Component>();
}

} // namespace stage
