#pragma once

#include "stage/base/Ref.h"

namespace stage {

class Image;
class Renderer;

// The name of the custom event dispatched once a new GL context has every
// object of the layer rebuilt.
inline constexpr const char* rendererRecreatedEvent = "event_renderer_recreated";

// In a new GL context (the old one is gone): every cached program is rebuilt in place from its
// sources, every texture uploaded again, every render target's framebuffer
// made again (empty), and the renderer's buffers recreated.
void rebuildGraphicsObjects(Renderer& renderer);
// The same for the layer's caches only (programs, textures, render targets).
void rebuildCachedGraphicsObjects();

// The pixels of the bound framebuffer's (0, 0)-(width, height), top row first.
RefPtr<Image> readFramebufferPixels(int width, int height);

} // namespace stage
