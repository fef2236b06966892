#pragma once

#include <memory>

namespace stage {

// An OpenGL ES 2 context with no window, through EGL's surfaceless platform
// (Mesa's llvmpipe here). It draws only into framebuffer objects. The EGL
// display is opened once per process and kept open: closing it unloads the
// driver, which leaks inside Mesa.
class HeadlessGLContext {
public:
    // Null, with a log line, when EGL or the driver is missing.
    static std::unique_ptr<HeadlessGLContext> create();
    // The one context that the headless views of a process share, so GL
    // objects cached by the layer stay valid from view to view. Made on first
    // use; null when no context can be made.
    static HeadlessGLContext* shared();
    // Destroys the shared context and makes a new one, as a lost context
    // would be: every GL object of the old one is gone.
    static HeadlessGLContext* replaceShared();
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Makes the context current; the layer's cached GL objects follow it.
    bool makeCurrent();

private:
    HeadlessGLContext() = default;
    bool bind();
    void* context_ = nullptr;
    unsigned id_ = 0;
};

// A framebuffer object of a fixed size: an RGBA8 colour buffer (a texture
// when one is given, else a renderbuffer) and a 24/8 depth-stencil buffer.
class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Needs a current context. colorTexture 0 makes a colour renderbuffer.
    bool create(int width, int height, unsigned colorTexture = 0);
    void destroy();
    // Forgets the GL names without deleting them (after a context loss).
    void abandon();

    void bind() const;
    unsigned name() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace stage
