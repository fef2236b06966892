// The layer's caches are process-wide, GL names belong to one context: a
// second context (a window after offscreen drawing, say) must see the same
// programs and textures working.
#include "GLFixture.h"
#include "render/Owned.h"
#include "render/PictureFolder.h"
#include "stage/base/Log.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using stage::Color4B;
using stagetest::GLTest;
using stagetest::solidQuad;

const Color4B red{255, 0, 0, 255};
const Color4B black{0, 0, 0, 255};

// A framebuffer and a renderer in a context of their own.
struct SecondSurface {
    std::unique_ptr<stage::HeadlessGLContext> context = stage::HeadlessGLContext::create();
    stage::Framebuffer framebuffer;
    std::unique_ptr<stage::Renderer> renderer;

    bool start(int width, int height) {
        if (!context || !framebuffer.create(width, height)) {
            return false;
        }
        renderer = std::make_unique<stage::Renderer>();
        if (!renderer->init()) {
            return false;
        }
        renderer->setViewport(stage::Rect(0, 0, width, height));
        renderer->setProjection(stage::Mat4::orthographic(0, width, 0, height, -1024, 1024));
        return true;
    }
    void use() {
        context->makeCurrent();
        framebuffer.bind();
    }
    void close() {
        use();
        renderer.reset();
        framebuffer.destroy();
        context.reset();
    }
};

class ContextTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        static const uint8_t redPixel[] = {255, 0, 0, 255};
        texture = stage::makeOwned<stage::Texture>();
        ASSERT_TRUE(texture->initWithPixels(redPixel, 1, 1));
    }

    // A white quad through the texture (the red one by default) in the
    // middle of what is bound.
    Color4B drawTextured(stage::Renderer& target, stage::Texture* through = nullptr) {
        target.clear({0, 0, 0, 1});
        const stage::Quad quad = solidQuad(16, 16, 48, 32, {255, 255, 255, 255});
        stage::Material material;
        material.texture = through ? through : texture.get();
        target.addQuads(0, material, &quad, 1, stage::Mat4::identity());
        target.render();
        return pixel(32, 24);
    }

    void useFirst() {
        ASSERT_TRUE(context()->makeCurrent());
        framebuffer.bind();
    }

    stage::RefPtr<stage::Texture> texture;
};

TEST_F(ContextTest, CachedProgramsAndTexturesDrawInEveryContextInTurn) {
    EXPECT_EQ(drawTextured(*renderer), red);

    SecondSurface second;
    ASSERT_TRUE(second.start(width, height));
    second.use();
    EXPECT_EQ(drawTextured(*second.renderer), red) << "the second context draws black";

    useFirst();
    EXPECT_EQ(drawTextured(*renderer), red) << "back in the first context";
    second.use();
    EXPECT_EQ(drawTextured(*second.renderer), red);

    second.close(); // the objects lived there last: the first context gets them back
    useFirst();
    EXPECT_EQ(drawTextured(*renderer), red);
    EXPECT_NE(pixel(2, 2), red);
    EXPECT_EQ(pixel(2, 2), black);
}

TEST_F(ContextTest, AClosedContextThatDidNotHoldTheObjectsLeavesThemWorking) {
    SecondSurface second;
    ASSERT_TRUE(second.start(width, height));
    second.use();
    EXPECT_EQ(drawTextured(*second.renderer), red);
    useFirst();
    second.renderer.reset(); // its buffers are gone with its context
    second.context.reset();
    framebuffer.bind();
    EXPECT_EQ(drawTextured(*renderer), red);
}

// A texture of a picture file keeps no pixels of its own: every context it
// moves to decodes the file again.
TEST_F(ContextTest, ATextureOfAFileIsDecodedAgainInEveryContextItMovesTo) {
    stagetest::PictureFolder folder;
    const Color4B blue{0, 0, 255, 255};
    folder.write("blue.png", 2, 2, blue);
    stage::RefPtr<stage::Texture> fromFile(stage::TextureCache::getInstance().addImage("blue.png"));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_FALSE(fromFile->keepsPixels());
    EXPECT_EQ(drawTextured(*renderer, fromFile.get()), blue);

    SecondSurface second;
    ASSERT_TRUE(second.start(width, height));
    second.use();
    EXPECT_EQ(drawTextured(*second.renderer, fromFile.get()), blue);
    EXPECT_EQ(drawTextured(*second.renderer), red) << "textures that keep pixels still come back";
    useFirst();
    EXPECT_EQ(drawTextured(*renderer, fromFile.get()), blue) << "back in the first context";

    // A file gone by the time a context needs it again: transparent, logged.
    std::filesystem::remove(folder.path() / "blue.png");
    stage::LogCapture log;
    second.use();
    EXPECT_EQ(drawTextured(*second.renderer, fromFile.get()), black);
    EXPECT_TRUE(log.contains("blue.png"));
    EXPECT_EQ(drawTextured(*second.renderer), red);
    second.close();
    useFirst();
    stage::TextureCache::getInstance().removeAllTextures();
}

} // namespace
