#pragma once

#include "stage/math/Geometry.h"

#include <SDL.h>
#include <functional>

namespace stage {

class Director;

// Turns the desktop's SDL events into the director's input: the left mouse
// button is touch 0, Escape is the back key, closing the window ends the
// director, a resized window resizes the frame.
class SdlInput {
public:
    // Window coordinates (as SDL reports the mouse) to frame pixels.
    using ToFramePixels = std::function<Vec2(int x, int y)>;

    explicit SdlInput(ToFramePixels toFramePixels) : toFramePixels_(std::move(toFramePixels)) {}
    void handle(const SDL_Event& event, Director& director);

private:
    ToFramePixels toFramePixels_;
    bool mouseDown_ = false;
};

} // namespace stage
