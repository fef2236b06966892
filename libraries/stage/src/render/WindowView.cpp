/*
 * Opens an SDL window with an OpenGL ES 2 context and connects it to the renderer, the input
 * handler and the Director. The drawing area is the largest centred rectangle of the requested
 * aspect ratio that fits the drawable, and input is converted to pixels of that rectangle. The
 * context is registered with graphicsContexts, and binding the framebuffer makes it current
 * through that registry. present() only marks a finished frame; the next pollEvents() swaps it to
 * the screen before handling events.
 */
#include "stage/render/WindowView.h"

#include "render/GraphicsContexts.h"
#include "render/SdlInput.h"
#include "stage/base/Log.h"
#include "stage/events/Event.h"
#include "stage/scene/Director.h"

#include <GLES2/gl2.h>
#include <SDL.h>

namespace stage {
namespace {

SDL_Window* asWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// After these events the window may need its picture again, so pollEvents() drops the memory of
// the last frame.
bool showsAgain(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowView* WindowView::create(const std::string& title, const Size& frameSize) {
    return stage::create<WindowView>(title, frameSize);
}

bool WindowView::init(const std::string& title, const Size& frameSize) {
    // SDL tries GL contexts of its own while it opens a GL window.
    graphicsContexts::releaseCurrent();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logAt(LogLevel::Error, "window: no video: %s", SDL_GetError());
        return false;
    }
    const SurfaceAttributes surface = getSurfaceAttributes();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(frameSize.width), static_cast<int>(frameSize.height),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logAt(LogLevel::Error, "window: cannot open a GL window: %s", SDL_GetError());
        return false;
    }
    // A 960x640 request gives 1.5, which stays fixed while the user resizes the window. A height
    // of zero or less falls back to 1 and avoids the division.
    aspect_ = frameSize.height > 0 ? frameSize.width / frameSize.height : 1;
    // The callback holds this view's pointer, so the input handler must not be used after the view
    // is gone.
    input_ = std::make_unique<SdlInput>([this](int x, int y) { return toFramePixels(x, y); });
    return makeContext() && initRenderer();
}

bool WindowView::makeContext() {
    graphicsContexts::releaseCurrent(); // creating the context makes it current
    context_ = SDL_GL_CreateContext(asWindow(window_));
    if (!context_) {
        logAt(LogLevel::Error, "window: no OpenGL ES 2 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_Window* window = asWindow(window_);
    void* context = context_;
    // The callbacks copy the window and context handles instead of reading members. A new context
    // therefore needs a new registration and a new id, which replaceContext() gets by going
    // through here again.
    contextId_ = graphicsContexts::add({[window, context] {
                                            if (SDL_GL_MakeCurrent(window, context) != 0) {
                                                logAt(LogLevel::Error,
                                                      "window: cannot make the GL context "
                                                      "current: %s",
                                                      SDL_GetError());
                                                return false;
                                            }
                                            return true;
                                        },
                                        [window] {
                                            SDL_GL_MakeCurrent(window, nullptr);
                                        }});
    return makeContextCurrent();
}

bool WindowView::makeContextCurrent() {
    return graphicsContexts::makeCurrent(contextId_);
}

// contextId_ is stale from here on until makeContext() registers another context.
void WindowView::destroyContext() {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    graphicsContexts::removed(contextId_);
}

// Teardown runs from the inside out: renderer, context, window, then the video subsystem. The null
// checks cover an init() that stopped before the window or context existed.
WindowView::~WindowView() {
    if (context_) {
        // Current for the renderer's own buffers, without moving the caches here.
        graphicsContexts::releaseCurrent();
        SDL_GL_MakeCurrent(asWindow(window_), context_);
        releaseRenderer();
        destroyContext();
    }
    if (window_) {
        SDL_DestroyWindow(asWindow(window_));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tries the full height first and falls back to the full width. With aspect 1.5, a 1000x500
// surface gives a 750x500 frame at (125, 0); a 600x500 surface would need 750 across, so it gives
// 600x400 at (0, 50).
Rect WindowView::centredFrame(const Size& surface, float aspect) {
    // Written as a negation so that a NaN aspect is caught too; the whole surface is then used.
    if (surface.width <= 0 || surface.height <= 0 || !(aspect > 0)) {
        return {Vec2::zero(), surface};
    }
    Size frame{surface.height * aspect, surface.height};
    if (frame.width > surface.width) {
        frame = {surface.width, surface.width / aspect};
    }
    return {Vec2((surface.width - frame.width) / 2, (surface.height - frame.height) / 2), frame};
}

Size WindowView::getDrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(asWindow(window_), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Size WindowView::getFrameSize() const {
    return centredFrame(getDrawableSize(), aspect_).size;
}

void WindowView::setWindowSize(const Size& size) {
    SDL_SetWindowSize(asWindow(window_), static_cast<int>(size.width),
                      static_cast<int>(size.height));
}

// Mouse positions come in window units, which differ from drawable pixels on high-density screens.
// With a 500x250 window, a 1000x500 drawable and aspect 1.5, x = 100 becomes 200 and then 75
// inside the frame. Points in the margins come out negative or beyond the frame size, and y still
// counts down from the top.
Vec2 WindowView::toFramePixels(int x, int y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(asWindow(window_), &windowWidth, &windowHeight);
    const Size drawable = getDrawableSize();
    const Rect frame = centredFrame(drawable, aspect_);
    return {x * drawable.width / windowWidth - frame.origin.x,
            y * drawable.height / windowHeight - frame.origin.y};
}

void WindowView::pollEvents() {
    // The frame drawn last is shown now, not right after drawing, so that a
    // capture after the draw still reads it from the back buffer.
    if (framePending_) {
        SDL_GL_SwapWindow(asWindow(window_));
        framePending_ = false;
    }
    Director& director = Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && showsAgain(event.window.event)) {
            forgetLastFrame(); // the window's pixels may have been lost
        }
        input_->handle(event, director);
    }
}

void WindowView::end() {
    SDL_HideWindow(asWindow(window_));
}

void WindowView::bindFramebuffer() {
    makeContextCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The swap waits for pollEvents(), so the back buffer stays readable until then.
void WindowView::present() {
    framePending_ = true;
}

// Swaps only the context and keeps the window. If creation fails, context_ stays null and the
// destructor skips the GL teardown.
bool WindowView::replaceContext() {
    destroyContext();
    return makeContext();
}

} // namespace stage
