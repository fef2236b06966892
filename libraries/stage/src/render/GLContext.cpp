/*
 * Provides OpenGL ES 2 contexts without a window, through EGL, and framebuffers to draw into. A
 * HeadlessGLContext registers itself with graphicsContexts and becomes current through that
 * registry, which calls back into bind for the EGL step. The contexts are bound without any EGL
 * surface, so drawing needs a Framebuffer. Framebuffer's GL calls act on the current context,
 * which must be the one its objects belong to.
 */
#include "stage/render/GLContext.h"

#include "render/GraphicsContexts.h"
#include "stage/base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace stage {
namespace {

EGLDisplay openDisplay() {
    // The initialiser runs once and its result is kept, so a failed start is not tried again:
    // later calls get EGL_NO_DISPLAY too.
    static EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay opened = EGL_NO_DISPLAY;
        // The surfaceless platform needs no window system; the default display is the fallback
        // when the function is absent or gives no display.
        if (getPlatformDisplay) {
            opened =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (opened == EGL_NO_DISPLAY) {
            opened = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (opened == EGL_NO_DISPLAY || !eglInitialize(opened, &major, &minor)) {
            logAt(LogLevel::Error, "EGL: no display (error 0x%x)", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return opened;
    }();
    return display;
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create() {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) {
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both are tested.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        config = nullptr; // a configless context is fine: we only draw into framebuffers
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        logAt(LogLevel::Error, "EGL: cannot create a GLES2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext());
    result->context_ = context;
    // The binding holds a plain pointer, which stays valid when the unique_ptr is moved to the
    // caller. The destructor takes the binding out of the registry.
    HeadlessGLContext* made = result.get();
    result->id_ = graphicsContexts::add({[made] { return made->bind(); },
                                         [] {
                                             eglMakeCurrent(openDisplay(), EGL_NO_SURFACE,
                                                            EGL_NO_SURFACE, EGL_NO_CONTEXT);
                                         }});
    // On failure the destructor of result destroys the EGL context and unregisters the id.
    if (!result->makeCurrent()) {
        return nullptr;
    }
    return result;
}

namespace {

// Kept to the end, like the display: destroyed during static destruction,
// it would reach caches that are already gone.
std::unique_ptr<HeadlessGLContext>& sharedContext() {
    static auto* context = new std::unique_ptr<HeadlessGLContext>();
    return *context;
}

} // namespace

HeadlessGLContext* HeadlessGLContext::shared() {
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!sharedContext()) {
        sharedContext() = create();
    }
    return sharedContext().get();
}

HeadlessGLContext* HeadlessGLContext::replaceShared() {
    // The old context is destroyed before the new one is made, so pointers obtained from shared()
    // earlier must not be used after this. The result is null if creation fails.
    sharedContext().reset();
    sharedContext() = create();
    return sharedContext().get();
}

HeadlessGLContext::~HeadlessGLContext() {
    EGLDisplay display = openDisplay();
    // EGL puts off destroying a context that is still current, so it is unbound first.
    if (eglGetCurrentContext() == context_) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, context_);
    // Comes last because the registry may make the owning context current again, which the
    // unbinding above would undo.
    graphicsContexts::removed(id_);
}

// Goes through the registry instead of calling bind, so that the previous context is released and
// the cached objects are rebuilt if another context owned them.
bool HeadlessGLContext::makeCurrent() {
    return graphicsContexts::makeCurrent(id_);
}

bool HeadlessGLContext::bind() {
    if (!eglMakeCurrent(openDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        logAt(LogLevel::Error, "EGL: cannot make the context current (error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

Framebuffer::~Framebuffer() {
    destroy();
}

bool Framebuffer::create(int width, int height, unsigned colorTexture) {
    // Frees what an earlier create made; the names would be overwritten below.
    destroy();
    width_ = width;
    height_ = height;
    GLint previous = 0; // creating a target must not redirect what is drawn now
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A given texture remains the caller's: colorBuffer_ stays 0, so destroy leaves the texture
    // alone. ES 2 wants attachments of equal size, so width and height must match the texture's.
    if (colorTexture != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture,
                               0);
    } else {
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer_);
    }
    // One packed buffer serves as both depth and stencil attachment.
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is judged, so success and failure both leave the earlier binding
    // in place.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logAt(LogLevel::Error, "framebuffer %dx%d incomplete (status 0x%x)", width, height, status);
        destroy();
        return false;
    }
    return true;
}

void Framebuffer::destroy() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colorBuffer_ != 0) {
        glDeleteRenderbuffers(1, &colorBuffer_);
    }
    if (depthStencil_ != 0) {
        glDeleteRenderbuffers(1, &depthStencil_);
    }
    abandon();
}

// Drops the names without any GL call, for use when their context is gone: in another context the
// same numbers may name other objects.
void Framebuffer::abandon() {
    framebuffer_ = 0;
    colorBuffer_ = 0;
    depthStencil_ = 0;
}

void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

} // namespace stage
