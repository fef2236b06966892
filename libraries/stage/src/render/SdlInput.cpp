#include "render/SdlInput.h"

#include "stage/events/Event.h"
#include "stage/scene/Director.h"

namespace stage {

void SdlInput::handle(const SDL_Event& event, Director& director) {
    switch (event.type) {
    case SDL_QUIT:
        director.end();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            director.onFrameSizeChanged();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            director.handleTouch(TouchPhase::Began, 0,
                                 toFramePixels_(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_) {
            director.handleTouch(TouchPhase::Moved, 0,
                                 toFramePixels_(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            director.handleTouch(TouchPhase::Ended, 0,
                                 toFramePixels_(event.button.x, event.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) {
            director.handleKey(KeyCode::Back, event.type == SDL_KEYDOWN);
        }
        break;
    default:
        break;
    }
}

} // namespace stage
