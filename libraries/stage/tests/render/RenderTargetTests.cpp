/*
 * Draws into an offscreen target and onto the screen to check that the two stay apart, that the
 * target's texture holds what was drawn, and that textures remain usable after a reload. Quads
 * queued between begin and end belong to the target and the others to the screen; render() then
 * works through the queue, so results are read after it.
 */
#include "GLFixture.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderTarget.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using stage::Color4B;
using stagetest::GLTest;
using stagetest::solidQuad;

namespace {

using RenderTargetTest = GLTest;

TEST_F(RenderTargetTest, DrawsBetweenBeginAndEndIntoTheTextureOnly) {
    auto target = stage::makeOwned<stage::RenderTarget>(32, 16);
    ASSERT_NE(target, nullptr);
    // With y up, 8 to 16 is the upper half. The image counts rows from the top, so its row 2 is
    // red and row 13 stays clear.
    const stage::Quad inside = solidQuad(0, 8, 32, 16, Color4B{255, 0, 0, 255}); // top half
    const stage::Quad screen = solidQuad(0, 0, 8, 8, Color4B{0, 255, 0, 255});
    target->begin(*renderer, 0, stage::Mat4::orthographic(0, 32, 0, 16, -1, 1));
    renderer->addQuads(9, {}, &inside, 1, stage::Mat4::identity()); // a late order stays inside
    target->end(*renderer);
    renderer->addQuads(0, {}, &screen, 1, stage::Mat4::identity());
    renderer->render();

    EXPECT_EQ(pixel(4, 4), (Color4B{0, 255, 0, 255}));
    // The point lies inside the red quad's coordinates but outside the green one, so red here
    // would mean the target leaked.
    EXPECT_EQ(pixel(20, 12), (Color4B{0, 0, 0, 255})) << "nothing of the target on screen";
    stage::RefPtr<stage::Image> image = target->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 32);
    EXPECT_EQ(image->getHeight(), 16);
    EXPECT_EQ(image->pixelAt(10, 2), 0xff0000ffu) << "the top row comes first";
    EXPECT_EQ(image->pixelAt(10, 13), 0x00000000u) << "cleared to transparent";
}

TEST_F(RenderTargetTest, ItsTextureCanBeDrawnAfterwards) {
    auto target = stage::makeOwned<stage::RenderTarget>(8, 8);
    const stage::Quad fill = solidQuad(0, 0, 8, 8, Color4B{0, 0, 255, 255});
    target->begin(*renderer, 0, stage::Mat4::orthographic(0, 8, 0, 8, -1, 1));
    renderer->addQuads(0, {}, &fill, 1, stage::Mat4::identity());
    target->end(*renderer);
    stage::Material material;
    material.texture = target->getTexture();
    const stage::Quad show = solidQuad(20, 20, 40, 40, Color4B{});
    // Queued after end, so the target is filled before its texture is sampled.
    renderer->addQuads(0, material, &show, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(30, 30), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTargetTest, RefusesImpossibleSizes) {
    // Has to exist before the calls whose messages it collects.
    stage::LogCapture log;
    EXPECT_EQ(stage::makeOwned<stage::RenderTarget>(0, 10), nullptr);
    EXPECT_EQ(stage::makeOwned<stage::RenderTarget>(100000, 10), nullptr);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(RenderTargetTest, ContextRecreationKeepsTexturesDrawable) {
    const uint8_t pixels[] = {255, 0, 255, 255};
    auto texture = stage::makeOwned<stage::Texture>();
    ASSERT_TRUE(texture->initWithPixels(pixels, 1, 1));
    // The texture was made from memory and not through the cache, yet it must still draw its
    // colour afterwards.
    stage::TextureCache::getInstance().reloadAll(); // as after a new context
    stage::RenderTarget::recreateAll();
    stage::Material material;
    material.texture = texture.get();
    const stage::Quad quad = solidQuad(0, 0, 10, 10, Color4B{});
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(5, 5), (Color4B{255, 0, 255, 255}));
}

} // namespace
