/*
 * Two flags, one for a press and one for the background, filter the raw events. Thanks to them a
 * touch has one beginning and one end or cancel, and the application's two notices alternate.
 * Window events take a second switch, which sorts them into a resize or a change of side.
 */
#include "render/SdlInput.h"

#include "stage/events/Event.h"
#include "stage/platform/Application.h"
#include "stage/scene/Director.h"

namespace stage {

void SdlInput::handle(const SDL_Event& event, Director& director) {
    switch (event.type) {
    case SDL_QUIT:
        director.end();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window, director);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A second press while one is held is dropped, so touch 0 can't begin twice.
        if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            // Kept because a cancel has no mouse position of its own and reports this one.
            lastMouse_ = toFramePixels_(event.button.x, event.button.y);
            director.handleTouch(TouchPhase::Began, 0, lastMouse_);
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement without a press is dropped, as a touch has no hovering.
        if (mouseDown_) {
            lastMouse_ = toFramePixels_(event.motion.x, event.motion.y);
            director.handleTouch(TouchPhase::Moved, 0, lastMouse_);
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
        // SDL repeats the key-down of a held key with a non-zero repeat; skipping those leaves one
        // down for one press.
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) {
            director.handleKey(KeyCode::Back, event.type == SDL_KEYDOWN);
        }
        break;
    default:
        break;
    }
}

void SdlInput::handleWindowEvent(const SDL_WindowEvent& event, Director& director) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        director.onFrameSizeChanged();
        break;
    // One minimise can raise more than one of these; the flag in goToBackground lets the first
    // through.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        goToBackground(director);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        comeToForeground();
        break;
    default:
        break;
    }
}

void SdlInput::goToBackground(Director& director) {
    // Tested apart from the background flag, and ahead of it: the touch is cancelled before the
    // application hears that it left the screen.
    if (mouseDown_) {
        // The button may come up elsewhere, unseen: the press ends here.
        mouseDown_ = false;
        director.handleTouch(TouchPhase::Cancelled, 0, lastMouse_);
    }
    if (!inBackground_) {
        inBackground_ = true;
        Application::getInstance().didEnterBackground();
    }
}

void SdlInput::comeToForeground() {
    if (inBackground_) {
        inBackground_ = false;
        Application::getInstance().willEnterForeground();
    }
}

} // namespace stage
