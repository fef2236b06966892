#pragma once

#include "stage/base/Ref.h"
#include "stage/events/EventDispatcher.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stagetest {

// The folder of the scene-file fixtures and their pictures.
inline std::string fixturesFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / "scenefile" / "fixtures").string();
}

// A running scene drawn by a headless view of 480 x 320 pixels at the design
// resolution 480 x 320 (one point, one pixel), with the fixtures folder as
// the only search path. Touches go in design points.
class WidgetTest : public ::testing::Test {
protected:
    static constexpr float frameSeconds = 1.0f / 60;

    void SetUp() override {
        view = stage::OffscreenView::create({480, 320});
        ASSERT_NE(view, nullptr) << "no EGL surfaceless context";
        director().setView(view.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        stage::FileUtils& files = stage::FileUtils::getInstance();
        files.setResourceRoot(fixturesFolder());
        files.setSearchPaths({});
        files.setResolutionOrder({});
        scene = stage::Scene::create();
        director().runWithScene(scene.get());
        director().runFrame(0);
    }

    void TearDown() override {
        scene = nullptr;
        director().end();
        director().runFrame(frameSeconds);
        view = nullptr;
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::AutoreleasePool::getInstance().clear();
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    static void runFrames(int count, float seconds = frameSeconds) {
        for (int i = 0; i < count; ++i) {
            director().runFrame(seconds);
        }
    }

    static void touch(stage::TouchPhase phase, stage::Vec2 location, int id = 1) {
        director().getEventDispatcher().dispatchTouch(phase, id, location);
    }

    // A touch that begins at `from`, moves through `path` and ends at the last point.
    static void drag(stage::Vec2 from, const std::vector<stage::Vec2>& path) {
        touch(stage::TouchPhase::Began, from);
        for (const stage::Vec2& point : path) {
            touch(stage::TouchPhase::Moved, point);
        }
        touch(stage::TouchPhase::Ended, path.empty() ? from : path.back());
    }

    static void tap(stage::Vec2 location) { drag(location, {}); }

    // Runs a frame and returns it as drawn.
    stage::RefPtr<stage::Image> frame() {
        director().runFrame(frameSeconds);
        return view->captureFrame();
    }

    // RGBA at a design point (y up) of a captured frame.
    static stage::Color4B at(const stage::Image& image, float x, float y) {
        const uint32_t p =
            image.pixelAt(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
        return {static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }

    // How many pixels of a design-point rectangle differ from `background`.
    static int pixelsOtherThan(const stage::Image& image, const stage::Rect& area,
                               stage::Color4B background) {
        int count = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX());
                 ++x) {
                const stage::Color4B c = at(image, static_cast<float>(x), static_cast<float>(y));
                count += c.r != background.r || c.g != background.g || c.b != background.b;
            }
        }
        return count;
    }

    stage::RefPtr<stage::OffscreenView> view;
    stage::RefPtr<stage::Scene> scene;
};

} // namespace stagetest
