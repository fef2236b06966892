#pragma once

#include "render/SceneFixture.h"
#include "stage/events/EventDispatcher.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/SpriteFrameCache.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stagetest {

// The folder of the scene-file fixtures and their pictures.
inline std::string fixturesFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / "scenefile" / "fixtures").string();
}

// The scene of the render tests (480 x 320 pixels at the design resolution
// 480 x 320: one point, one pixel), running, with the fixtures folder as the
// only search path. Touches go in design points.
class WidgetTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stage::FileUtils& files = stage::FileUtils::getInstance();
        files.setResourceRoot(fixturesFolder());
        files.setSearchPaths({});
        files.setResolutionOrder({});
        director().runFrame(0);
    }

    void TearDown() override {
        SceneTest::TearDown();
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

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
};

} // namespace stagetest
