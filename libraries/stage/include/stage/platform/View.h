#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"

namespace stage {

class Scene;

// Bits per channel and buffer depths that a host asks of its drawing surface.
struct SurfaceAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

// The host behind the director: a window, an off-screen surface, or nothing.
// One thin implementation per host. The director asks it to draw every frame
// and never calls GL itself.
class View : public Ref {
public:
    // The size of the drawing surface in pixels.
    virtual Size getFrameSize() const = 0;
    // Draws the running scene (may be null). A host with pixels clears,
    // visits the scene with the director's projection, renders and presents.
    virtual void drawScene(Scene* runningScene) = 0;
    // Called by the application's frame loop before each frame: a host feeds
    // its input to the director here.
    virtual void pollEvents() {}
    // The director has ended; release the surface.
    virtual void end() {}

    // What views should ask of their surface; applications set it before the
    // view is made.
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes getSurfaceAttributes();
};

} // namespace stage
