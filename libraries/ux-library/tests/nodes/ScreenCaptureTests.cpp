/*
 * Captures the running scene through the ux functions and checks the sizes and colours that come
 * back. A capture in pixels is a request: it is answered through a callback some frames later, so
 * those tests have to draw frames in between. A capture in points returns its image at once, and
 * the blurred capture and the sprite from an image are checked by their size. The half red scene
 * of the fixture tells an upright image from a flipped one.
 */
#include "UXScreenCapture.h"

#include "render/SceneFixture.h"

#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Image.h"
#include "stage/render/Sprite.h"

#include <gtest/gtest.h>

namespace {

const stage::Color4B red(255, 0, 0, 255);

// A screen whose upper half is red and lower half black.
class ScreenCaptureTest : public stagetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is tested here before
        // scene is used.
        if (HasFatalFailure()) {
            return;
        }
        upperHalf = stage::ColorLayer::create(red, 480, 160);
        // Scene y grows upwards, so y 160 to 320 is the upper half, which becomes rows 0 to 159 of
        // a capture.
        upperHalf->setPosition({0, 160});
        scene->addChild(upperHalf);
        frame();
    }

    stage::ColorLayer* upperHalf = nullptr;
};

TEST_F(ScreenCaptureTest, PixelsArriveAfterTheNextDrawTopRowFirst) {
    stage::RefPtr<stage::Image> captured;
    int secondCalls = 0;
    stage::LogCapture log;
    ux::captureScreenInPixels([&](stage::Image* image) { captured = image; });
    // The first request is still waiting, so this one is logged and dropped: its callback stays
    // uncalled even after the first is served.
    ux::captureScreenInPixels([&](stage::Image*) { ++secondCalls; });
    EXPECT_TRUE(log.contains("CaptureScreen has been called already"));
    frame();
    EXPECT_EQ(captured, nullptr) << "not inside the draw";
    frame(2);
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->getWidth(), 480);
    EXPECT_EQ(captured->getHeight(), 320);
    EXPECT_EQ(captured->pixelAt(10, 0), 0xff0000ffu) << "the top row is red";
    EXPECT_EQ(captured->pixelAt(10, 319), 0x000000ffu);
    EXPECT_EQ(secondCalls, 0);
    // Served: the next capture is taken again.
    bool again = false;
    ux::captureScreenInPixels([&](stage::Image*) { again = true; });
    frame(2);
    EXPECT_TRUE(again);
}

TEST_F(ScreenCaptureTest, ACaptureDroppedWithTheListenersDoesNotBlockTheNext) {
    ux::captureScreenInPixels([](stage::Image*) { FAIL() << "never served"; });
    // This takes the waiting request away unserved. The next request must notice that, or it would
    // be turned down as a repeat.
    director().getEventDispatcher().removeAllEventListeners();
    bool served = false;
    stage::LogCapture log;
    ux::captureScreenInPixels([&](stage::Image* image) { served = image != nullptr; });
    EXPECT_FALSE(log.contains("called already"));
    frame(2);
    EXPECT_TRUE(served);
}

TEST_F(ScreenCaptureTest, CaptureInPointsDrawsTheSceneNowAtTheScale) {
    stage::Image* full = ux::captureScreenInPoints(1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getWidth(), 480);
    EXPECT_EQ(full->getHeight(), 320);
    // The shift drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(full->pixelAt(240, 10) >> 8, 0xff0000u);
    EXPECT_EQ(full->pixelAt(240, 310) >> 8, 0u);
    stage::Image* half = ux::captureScreenInPoints(0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getWidth(), 240);
    EXPECT_EQ(half->getHeight(), 160);
}

// The blur itself is measured with the blur's tests; here, what the caller
// may pass.
TEST_F(ScreenCaptureTest, RadiusAndPassesFromTheCallerAreMadeSafe) {
    const struct {
        int radius;
        int passes;
    } cases[] = {{-4, 2}, {8, -1}, {100000, 2}, {0, 0}, {8, 1000}};
    for (const auto& each : cases) {
        stage::Sprite* sprite = ux::captureBlurredScreenInPoints(1, each.radius, each.passes);
        ASSERT_NE(sprite, nullptr) << each.radius << " " << each.passes;
        EXPECT_EQ(sprite->getContentSize(), stage::Size(480, 320));
    }
}

TEST_F(ScreenCaptureTest, SpriteFromImageRunsTheProcessingFirst) {
    stage::Image* image = ux::captureScreenInPoints(0.25f);
    ASSERT_NE(image, nullptr);
    int processed = 0;
    stage::Sprite* sprite = ux::createSpriteFromImage(image, [&](stage::Image* each) {
        EXPECT_EQ(each, image);
        ++processed;
    });
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(processed, 1);
    // A quarter of 480 by 320.
    EXPECT_EQ(sprite->getContentSize(), stage::Size(120, 80));
    EXPECT_NE(ux::createSpriteFromImage(image, nullptr), nullptr);
    EXPECT_EQ(ux::createSpriteFromImage(nullptr, nullptr), nullptr);
}

} // namespace
