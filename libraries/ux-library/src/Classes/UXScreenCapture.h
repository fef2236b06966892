#pragma once

// Pictures of the screen: the drawn frame buffer in pixels after the next
// draw, the running scene rendered now into an off-screen texture in points,
// a blurred capture as a sprite (the backdrop behind dialogs), and a sprite
// made from any image. Main thread only.

#include <functional>

namespace stage {
class Image;
class Sprite;
} // namespace stage

namespace ux {

// After the next drawn frame, `function` gets the frame buffer as an image
// (top row first, frame-size pixels) on a later pass of the main loop. One
// capture at a time: a second call before the first was served is logged and
// dropped. A view that draws nothing gives no image (null).
void captureScreenInPixels(std::function<void(stage::Image*)> function);

// The running scene drawn now at the window size times `scale`; autoreleased,
// null when nothing can be drawn.
stage::Image* captureScreenInPoints(float scale);

// A capture in points blurred by `radius` points in `passes` passes. A
// radius too large for the picture is cut down, a negative radius or pass
// count counts as 0 (the capture unblurred); both are logged.
stage::Sprite* captureBlurredScreenInPoints(float scale, int radius, int passes);

// Runs `process` (may be empty) on the image, then makes a sprite of it.
stage::Sprite* createSpriteFromImage(stage::Image* image,
                                     const std::function<void(stage::Image*)>& process);

} // namespace ux
