#pragma once

#include "stage/base/Ref.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/Texture.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace stagetest {

// The box of an image's pixels for which `counts(x, y)` holds (x right, y
// down from the top row), in points of `scale` pixels with y up; empty when
// none does.
template <class Counts>
stage::Rect boxOfPixels(const stage::Image& image, float scale, Counts counts) {
    int minX = image.getWidth(), minY = image.getHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (counts(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    return stage::Rect(
        static_cast<float>(minX) / scale, static_cast<float>(image.getHeight() - 1 - maxY) / scale,
        static_cast<float>(maxX - minX + 1) / scale, static_cast<float>(maxY - minY + 1) / scale);
}

// A director drawing through a headless view of 480 x 320 pixels with the
// design resolution 480 x 320, so one design point is one pixel. Tests add
// nodes to `scene`, run frames and measure the captured frame. Every frame
// drawn in part or not at all is checked against the same frame drawn whole.
class SceneTest : public ::testing::Test {
protected:
    static constexpr float frameSeconds = 1.0f / 60;

    void SetUp() override {
        view = stage::OffscreenView::create({480, 320});
        ASSERT_NE(view, nullptr) << "no EGL surfaceless context";
        view->getRenderer().setRedrawCheck(true);
        director().setView(view.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        scene = stage::Scene::create();
        director().runWithScene(scene.get());
    }

    void TearDown() override {
        if (view) {
            EXPECT_EQ(view->getRenderer().getRedrawCheckFailures(), 0)
                << "a frame drawn in part or not at all missed a change";
        }
        scene = nullptr;
        director().end();
        director().runFrame(frameSeconds);
        view = nullptr;
        stage::AutoreleasePool::getInstance().clear();
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    // Runs frames and returns the last one as drawn.
    stage::RefPtr<stage::Image> frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            director().runFrame(frameSeconds);
        }
        return view->captureFrame();
    }

    // RGBA at a design point (y up), read from a captured frame.
    static stage::Color4B at(const stage::Image& image, float x, float y) {
        const uint32_t p =
            image.pixelAt(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
        return {static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }

    // The box (in design points, y up) of pixels that differ from black.
    static stage::Rect drawnBox(const stage::Image& image) {
        return boxOfPixels(
            image, 1, [&image](int x, int y) { return (image.pixelAt(x, y) & 0xffffff00u) != 0; });
    }

    // A texture of solid colour, or with a border of another colour.
    static stage::Texture* solidTexture(int width, int height, stage::Color4B fill, int border = 0,
                                        stage::Color4B edge = {}) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool onEdge =
                    x < border || y < border || x >= width - border || y >= height - border;
                const stage::Color4B c = onEdge ? edge : fill;
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        auto* texture = new stage::Texture();
        texture->initWithPixels(pixels.data(), width, height);
        texture->autorelease();
        return texture;
    }

    stage::RefPtr<stage::OffscreenView> view;
    stage::RefPtr<stage::Scene> scene;
};

} // namespace stagetest
