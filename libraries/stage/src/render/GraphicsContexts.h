#pragma once

#include <functional>

namespace stage {

// The GL contexts of the process, and which one the layer's cached objects
// (programs, textures, render targets) live in. GL names belong to the
// context that made them, while the caches are process-wide: whenever a host
// makes its context current to draw in, the objects are rebuilt there if they
// live elsewhere. A process with one view never pays for it; one that draws
// offscreen and then in a window gets correct pictures in both. Hosts make
// their contexts current only through here, so that the one current before
// is released first (an EGL context left current makes X refuse the
// window's GLX context). Main thread.
namespace graphicsContexts {

struct Binding {
    std::function<bool()> makeCurrent; // the host's own call
    std::function<void()> release;     // leaves no context of this kind current
};

// A new context; returns its id.
unsigned add(Binding binding);
// Makes the context current (releasing another one first); the cached
// objects move into it when they live elsewhere. False (logged by the host's
// call) when it cannot be made current.
bool makeCurrent(unsigned id);
// Leaves no context current (before a host makes one by other means).
void releaseCurrent();
// The context `id` is being destroyed. Objects living there are forgotten
// (their names die with it); otherwise the context that holds them is made
// current again, so that what is made next lands beside them.
void removed(unsigned id);
// The context the cached objects live in; 0 when none.
unsigned owner();

} // namespace graphicsContexts
} // namespace stage
