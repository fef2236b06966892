/*
 * Rebuilds GL objects for a new context and reads the bound framebuffer back as an image. Both
 * work on whichever context is current, so the new one must be current before a rebuild starts.
 */
#include "stage/render/Graphics.h"

#include "render/Owned.h"
#include "stage/render/Image.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/RenderTarget.h"
#include "stage/render/Renderer.h"
#include "stage/render/TextureCache.h"

#include <GLES2/gl2.h>
#include <vector>

namespace stage {

void rebuildCachedGraphicsObjects() {
    // The old names belong to another context: forget them before making new ones.
    ProgramCache::getInstance().abandonAll();
    TextureCache::getInstance().abandonAll();
    ProgramCache::getInstance().reloadAll();
    TextureCache::getInstance().reloadAll();
    RenderTarget::recreateAll();
}

// Adds the renderer's own objects to the rebuild; a switch through graphicsContexts renews just
// the cached ones.
void rebuildGraphicsObjects(Renderer& renderer) {
    rebuildCachedGraphicsObjects();
    renderer.recreateGLObjects();
}

RefPtr<Image> readFramebufferPixels(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Widening before the multiplication keeps large sizes from overflowing an int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    // Rows are packed without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    RefPtr<Image> image = makeOwned<Image>();
    if (!image || !image->initWithRawData(pixels.data(), pixels.size(), width, height)) {
        return nullptr;
    }
    image->flipVertically(); // GL's rows start at the bottom
    return image;
}

} // namespace stage
