/*
 * Draws into a texture through a framebuffer of its own. begin() and end() only queue commands:
 * they wrap what is added between them in a renderer group, whose first command switches to the
 * framebuffer and whose last switches back. Living targets are listed in a registry so that
 * recreateAll() can rebuild their framebuffers.
 */
#include "stage/render/RenderTarget.h"

#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/GLContext.h"
#include "stage/render/Graphics.h"
#include "stage/render/Image.h"
#include "stage/render/Renderer.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <limits>
#include <vector>

namespace stage {
namespace {

// Sort keys for the switch commands: within the group, no finite global order can fall before the
// first or after the last.
constexpr float first = -std::numeric_limits<float>::infinity();
constexpr float last = std::numeric_limits<float>::infinity();

// Never destroyed, like the textures' registry.
std::vector<RenderTarget*>& registry() {
    static auto* targets = new std::vector<RenderTarget*>();
    return *targets;
}

} // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    return stage::create<RenderTarget>(width, height);
}

RenderTarget::RenderTarget() : framebuffer_(std::make_unique<Framebuffer>()) {
    registry().push_back(this);
}

RenderTarget::~RenderTarget() {
    auto& targets = registry();
    targets.erase(std::find(targets.begin(), targets.end(), this));
}

bool RenderTarget::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::maxDimension || height > Image::maxDimension) {
        logAt(LogLevel::Warning, "render target of %dx%d refused", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    texture_ = makeOwned<Texture>();
    return texture_ && texture_->initAsRenderTarget(width, height) &&
           framebuffer_->create(width, height, texture_->getName());
}

// Needs a matching end() on the same renderer, which the queued command holds by reference and
// which must therefore outlive it.
void RenderTarget::begin(Renderer& renderer, float globalOrder, const Mat4& projection, bool clear,
                         Color4F clearColor) {
    renderer.pushGroup(globalOrder);
    RefPtr<RenderTarget> self(this); // drawn after the frame's visit: stay alive until then
    renderer.addCustomCommand(
        first,
        [self, &renderer, projection, clear, clearColor] {
            // Marked when the command runs, which is when the picture really changes, not when it
            // is queued.
            self->texture_->markContentChanged();
            renderer.pushRenderTarget(self->framebuffer_->name(), self->width_, self->height_,
                                      projection);
            if (clear) {
                renderer.clear(clearColor);
            }
        },
        CustomCommandEffect::Target);
}

void RenderTarget::end(Renderer& renderer) {
    renderer.addCustomCommand(
        last, [&renderer] { renderer.popRenderTarget(); }, CustomCommandEffect::Target);
    renderer.popGroup();
}

// Reads what the framebuffer holds now; drawing that is still queued is not in it. The caller's
// framebuffer binding is put back afterwards.
RefPtr<Image> RenderTarget::newImage() const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    framebuffer_->bind();
    RefPtr<Image> image = readFramebufferPixels(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return image;
}

void RenderTarget::recreateAll() {
    for (RenderTarget* target : registry()) {
        target->framebuffer_->abandon();
        // Attaches the texture's current name, so the textures must have been recreated before
        // this runs.
        target->framebuffer_->create(target->width_, target->height_, target->texture_->getName());
    }
}

} // namespace stage
