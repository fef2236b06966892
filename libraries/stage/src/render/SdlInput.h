#pragma once

#include "stage/math/Geometry.h"

#include <SDL.h>
#include <functional>

namespace stage {

class Director;

// Turns the desktop's SDL events into the director's input: the left mouse
// button is touch 0, Escape is the back key, closing the window ends the
// director, a resized window resizes the frame. The window losing its focus
// or being minimised sends the application to the background (a press in
// progress is cancelled), as a phone does when the app leaves the screen;
// focus or a restore brings it back. Each change of side is reported once.
class SdlInput {
public:
    // Window coordinates (as SDL reports the mouse) to frame pixels.
    using ToFramePixels = std::function<Vec2(int x, int y)>;

    explicit SdlInput(ToFramePixels toFramePixels) : toFramePixels_(std::move(toFramePixels)) {}
    void handle(const SDL_Event& event, Director& director);

private:
    void handleWindowEvent(const SDL_WindowEvent& event, Director& director);
    void goToBackground(Director& director);
    void comeToForeground();

    ToFramePixels toFramePixels_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    Vec2 lastMouse_;
};

} // namespace stage
