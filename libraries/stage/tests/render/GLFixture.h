#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Matrix.h"
#include "stage/render/GLContext.h"
#include "stage/render/Renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace stagetest {

// One headless GL context for the whole test program, and per test a
// framebuffer of the given size with a renderer projecting design points 1:1.
class GLTest : public ::testing::Test {
protected:
    static constexpr int width = 64;
    static constexpr int height = 48;

    static stage::HeadlessGLContext* context() { return stage::HeadlessGLContext::shared(); }

    void SetUp() override {
        ASSERT_NE(context(), nullptr) << "no EGL surfaceless context";
        ASSERT_TRUE(context()->makeCurrent());
        ASSERT_TRUE(framebuffer.create(width, height));
        framebuffer.bind();
        renderer = std::make_unique<stage::Renderer>();
        ASSERT_TRUE(renderer->init());
        renderer->setViewport(stage::Rect(0, 0, width, height));
        renderer->setProjection(stage::Mat4::orthographic(0, width, 0, height, -1024, 1024));
        renderer->clear({0, 0, 0, 1});
    }

    void TearDown() override {
        renderer.reset();
        stage::AutoreleasePool::getInstance().clear();
    }

    // The colour at (x, y), y counted from the bottom as GL does.
    static stage::Color4B pixel(int x, int y) {
        uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    stage::Framebuffer framebuffer;
    std::unique_ptr<stage::Renderer> renderer;
};

// A quad covering [x0, x1] x [y0, y1] in one colour, full texture.
inline stage::Quad solidQuad(float x0, float y0, float x1, float y1, stage::Color4B color) {
    stage::Quad quad;
    quad.bottomLeft = {x0, y0, 0, color, 0, 1};
    quad.bottomRight = {x1, y0, 0, color, 1, 1};
    quad.topLeft = {x0, y1, 0, color, 0, 0};
    quad.topRight = {x1, y1, 0, color, 1, 0};
    return quad;
}

} // namespace stagetest
