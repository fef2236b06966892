/*
 * Holds one set of surface attributes for the whole process, not one per view; reading it returns
 * a copy.
 */
#include "stage/platform/View.h"

namespace stage {
namespace {
SurfaceAttributes& surfaceAttributes() {
    static SurfaceAttributes attributes;
    return attributes;
}
} // namespace

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    surfaceAttributes() = attributes;
}

SurfaceAttributes View::getSurfaceAttributes() {
    return surfaceAttributes();
}

} // namespace stage
