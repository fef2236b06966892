/*
 * Desktop input and views are tried against the one Director: SDL events go in, and touches, keys,
 * lifecycle hooks and captured pixels come out. Window and image coordinates count y downwards
 * while the design counts it upwards, so expected heights are turned over. Because the director is
 * shared, the tests that give it a view finish by ending it, running one more frame and clearing
 * the autorelease pool. Those that need a real window stop early where none can be made, unless
 * the environment demands one.
 */
#include "render/SdlInput.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/platform/Application.h"
#include "stage/platform/HeadlessView.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/WindowView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The desktop's input, fed as SDL events into a director with a headless
// view of 960 x 640 pixels (two frame pixels per design point).
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = stage::HeadlessView::create({960, 640});
        director().setView(view.get());
        // The 480 x 320 design fits the 960 x 640 view exactly, at 2 pixels to a point and without
        // an offset.
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        scene = stage::Scene::create();
        scene->setContentSize({480, 320});
        director().runWithScene(scene.get());
        // One frame brings the scene on before any event is sent, so the listeners below belong to
        // a running scene.
        director().runFrame(1.0f / 60);
        auto* touches = stage::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
            seen.push_back("began " + where(touch));
            // Returning true claims the touch, so its moves and its end are reported here too.
            return true;
        };
        touches->onTouchMoved = [this](stage::Touch* touch, stage::Event*) {
            seen.push_back("moved " + where(touch));
        };
        touches->onTouchEnded = [this](stage::Touch* touch, stage::Event*) {
            seen.push_back("ended " + where(touch));
        };
        touches->onTouchCancelled = [this](stage::Touch* touch, stage::Event*) {
            seen.push_back("cancelled " + where(touch));
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches,
                                                                               scene.get());
        auto* keys = stage::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](stage::KeyCode code, stage::Event*) {
            seen.push_back("pressed " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](stage::KeyCode code, stage::Event*) {
            seen.push_back("released " + std::to_string(static_cast<int>(code)));
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene.get());
    }
    // The fixture's hold on the scene goes first. end() then asks the director to finish and the
    // next frame carries it out, so the view is kept until that frame has run. The pool comes
    // last, to free what was still waiting in it.
    void TearDown() override {
        scene = nullptr;
        director().end();
        director().runFrame(1.0f / 60);
        view = nullptr;
        stage::AutoreleasePool::getInstance().clear();
    }
    static stage::Director& director() { return stage::Director::getInstance(); }
    // Whole numbers make the noted lines exact strings to compare.
    static std::string where(stage::Touch* touch) {
        return std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
               std::to_string(static_cast<int>(touch->getLocation().y));
    }
    // SDL_Event is a union, so the position goes into the member that belongs to the type. For a
    // motion the button argument is ignored.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    static SDL_Event window(SDL_WindowEventID change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(change);
        return event;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        return event;
    }

    stage::RefPtr<stage::HeadlessView> view;
    stage::RefPtr<stage::Scene> scene;
    std::vector<std::string> seen;
    // window coordinates are half the frame pixels, as on a high-density screen
    stage::SdlInput input{[](int x, int y) {
        return stage::Vec2(x * 2.f, y * 2.f);
    }};
};

TEST_F(SdlInputTest, TheLeftButtonIsOneTouchInDesignPoints) {
    input.handle(mouse(SDL_MOUSEMOTION, 10, 10), director()); // no button: nothing
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 60), director());
    // The right button must neither start a second touch nor disturb the one in progress.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 60, SDL_BUTTON_RIGHT), director());
    input.handle(mouse(SDL_MOUSEMOTION, 110, 60), director());
    // Window (120, 70) is frame (240, 140) and design (120, 320 - 70), the 250 expected below.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 120, 70), director());
    // The touch is over, so this motion counts as little as the one before the press.
    input.handle(mouse(SDL_MOUSEMOTION, 130, 70), director());
    // window (100, 60) -> frame (200, 120) -> design (100, 320 - 60)
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,260", "moved 110,260", "ended 120,250"}));
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyAndClosingEnds) {
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), director());
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE), director());
    input.handle(key(SDL_KEYDOWN, SDLK_a), director());
    // Escape arrives as KeyCode 6, once down and once up, and the letter a adds no line.
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed 6", "released 6"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing the window only leaves a request with the director; nothing is torn down inside the
    // event.
    input.handle(quit, director());
    EXPECT_TRUE(director().isEndRequested());
}

// The app's lifecycle hooks, noted in the order they come.
class LifecycleRecorder : public stage::ApplicationDelegate {
public:
    // The recorder writes into the fixture's own list, so hooks and touches end up in one order
    // and can be compared together.
    explicit LifecycleRecorder(std::vector<std::string>& seen) : seen(seen) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { seen.push_back("background"); }
    void applicationWillEnterForeground() override { seen.push_back("foreground"); }
    std::vector<std::string>& seen;
};

TEST_F(SdlInputTest, FocusMinimiseAndRestoreReachTheBackgroundAndForegroundHooks) {
    // Nothing passes the recorder on, so constructing it is what puts it in place. It has to live
    // until the last event is handled.
    LifecycleRecorder app(seen);
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), director());
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED), director()); // still the background: once
    input.handle(window(SDL_WINDOWEVENT_RESTORED), director());
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), director()); // back already
    // The two ways out and back need not pair up: minimised here is ended by focus gained, and
    // that still gives one background and one foreground.
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED), director());
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), director());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(SdlInputTest, APressInProgressIsCancelledWhenTheWindowLosesFocus) {
    LifecycleRecorder app(seen);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 60), director());
    input.handle(mouse(SDL_MOUSEMOTION, 110, 60), director());
    // The touch is cancelled at its last known place, window (110, 60), and before the app hears
    // that it is in the background.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), director());
    // No touch is left by now, so this release must not add an "ended" line.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 300, 100), director()); // came up elsewhere: unseen
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,260", "moved 110,260", "cancelled 110,260",
                                              "background"}));
}

// One frame of a scene whose left half is green, drawn by the view as the
// director's; the director is ended afterwards.
stage::RefPtr<stage::Image> drawGreenLeftHalf(stage::GLView* view) {
    stage::Director& director = stage::Director::getInstance();
    director.setView(view);
    director.setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
    stage::Scene* scene = stage::Scene::create();
    // The layer is 240 of the 480 design points wide, and the rest of the scene shows the black
    // background.
    scene->addChild(stage::ColorLayer::create({0, 200, 0, 255}, 240, 320));
    director.runWithScene(scene);
    // Events waiting for a new window are taken in before the first frame is drawn.
    view->pollEvents();
    director.runFrame(1.0f / 60);
    // The picture has to be taken while the view still belongs to a running director, so it comes
    // before end().
    stage::RefPtr<stage::Image> frame = view->captureFrame();
    director.end();
    director.runFrame(1.0f / 60);
    stage::AutoreleasePool::getInstance().clear();
    // The image is held by its own reference, so it survives the clearing of the pool.
    return frame;
}

// Under the dummy video driver there is no GL window: the view says so. With
// a display (SDL_VIDEODRIVER=x11 under Xvfb, say) it draws like the headless view;
// STAGE_REQUIRE_WINDOW=1 makes a missing window a failure.
TEST(WindowView, DrawsInARealWindowOrFailsCleanlyWithout) {
    // The capture starts before the view is made, since a failure is logged while making it.
    stage::LogCapture log;
    stage::RefPtr<stage::WindowView> view = stage::WindowView::create("stage test", {240, 160});
    if (!view) {
        // CI runs this test once more under a virtual X display, where a
        // missing window is a failure.
        EXPECT_EQ(std::getenv("STAGE_REQUIRE_WINDOW"), nullptr) << "no window on this display";
        EXPECT_TRUE(log.contains("window"));
        return;
    }
    const stage::Size frameSize = view->getFrameSize();
    stage::RefPtr<stage::Image> frame = drawGreenLeftHalf(view.get());
    ASSERT_NE(frame, nullptr);
    // The expected width is the view's own frame size and not 240, as a dense screen can give more
    // pixels than were asked for.
    EXPECT_EQ(frame->getWidth(), static_cast<int>(frameSize.width));
    // The shift drops alpha, so 00c800 is the layer's green of 200. Staying 5 pixels from the edge
    // keeps clear of any blending there.
    EXPECT_EQ(frame->pixelAt(5, 5) >> 8, 0x00c800u);                     // left half green
    EXPECT_EQ(frame->pixelAt(frame->getWidth() - 5, 5) >> 8, 0x000000u); // right half black
}

// Offscreen drawing first, then a window: the cached program and the white
// pixel must work in the window's context too (not a black window).
TEST(WindowView, DrawsAfterAnOffscreenViewHasDrawn) {
    auto drawGreenHalf = [](stage::GLView* view) {
        stage::RefPtr<stage::Image> frame = drawGreenLeftHalf(view);
        // A missing frame becomes a number that matches no colour expected here, so it shows up as
        // a failed comparison and not as a null access.
        return frame ? frame->pixelAt(5, 5) >> 8 : 0xdeadu;
    };
    stage::RefPtr<stage::OffscreenView> offscreen = stage::OffscreenView::create({240, 160});
    ASSERT_NE(offscreen, nullptr);
    EXPECT_EQ(drawGreenHalf(offscreen.get()), 0x00c800u);
    stage::RefPtr<stage::WindowView> window = stage::WindowView::create("stage test", {240, 160});
    if (!window) {
        EXPECT_EQ(std::getenv("STAGE_REQUIRE_WINDOW"), nullptr) << "no window on this display";
        return;
    }
    EXPECT_EQ(drawGreenHalf(window.get()), 0x00c800u) << "the window draws black";
    // The offscreen view is still alive and gets its turn again, which shows that drawing can move
    // back to a context used earlier.
    EXPECT_EQ(drawGreenHalf(offscreen.get()), 0x00c800u) << "and the offscreen view again";
}

// The frame a window shows: the largest of its first shape, centred.
TEST(WindowFrame, TheLargestFrameOfItsShapeCentredInTheWindow) {
    // The tighter side decides. For 1280 x 640 the height gives a width of 640 * 1.5 = 960,
    // leaving (1280 - 960) / 2 = 160 on each side. For 300 x 900 the width gives a height of 300 /
    // 1.5 = 200, leaving (900 - 200) / 2 = 350 above and below. A surface of no size has to give
    // an empty frame.
    const struct {
        stage::Size surface;
        float aspect;
        stage::Rect frame;
    } rows[] = {
        {{960, 640}, 1.5f, {0, 0, 960, 640}},    // the shape it was made with
        {{1280, 640}, 1.5f, {160, 0, 960, 640}}, // wider: bars left and right
        {{960, 800}, 1.5f, {0, 80, 960, 640}},   // taller: bars above and below
        {{300, 900}, 1.5f, {0, 350, 300, 200}},  // far taller
        {{1920, 100}, 1.5f, {885, 0, 150, 100}}, // far wider
        {{0, 0}, 1.5f, {0, 0, 0, 0}},            // minimised
    };
    for (const auto& row : rows) {
        EXPECT_EQ(stage::WindowView::centredFrame(row.surface, row.aspect), row.frame)
            << row.surface.width << " x " << row.surface.height;
    }
}

// Under a display: a window resized to another shape draws the 480 x 320
// design centred between black bars, and the mouse lands on the design where
// it is drawn.
TEST(WindowView, AResizedWindowKeepsTheDesignCentredAndTheMouseOnIt) {
    stage::LogCapture log;
    stage::RefPtr<stage::WindowView> view = stage::WindowView::create("stage test", {240, 160});
    if (!view) {
        EXPECT_EQ(std::getenv("STAGE_REQUIRE_WINDOW"), nullptr) << "no window on this display";
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    director.setView(view.get());
    director.setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::ColorLayer::create({0, 200, 0, 255}, 480, 320));
    std::vector<stage::Vec2> touches;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](stage::Touch* touch, stage::Event*) {
        touches.push_back(touch->getLocation());
        // Only the place of the press matters, so the touch is not claimed.
        return false;
    };
    // A fixed priority ties the listener to no node, so it works without being attached to the
    // scene.
    director.getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    director.runWithScene(scene);
    // The click goes through SDL's own queue and the view's polling, so the view's conversion from
    // window to design is part of what is tested. SDL_PushEvent copies the event, which allows the
    // same one to be turned into the release.
    const auto click = [&](int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&event);
        view->pollEvents();
    };
    // The design has the shape 3 : 2. In 480 x 160 it is 160 high and 240 wide, leaving (480 -
    // 240) / 2 = 120 at each side; in 240 x 320 it is 160 high, leaving 80 above and below.
    const struct {
        const char* shape;
        int width, height;
        stage::Rect frame; // where the design lies, in window pixels (y down)
    } shapes[] = {
        {"wider", 480, 160, {120, 0, 240, 160}},
        {"taller", 240, 320, {0, 80, 240, 160}},
        {"as made, larger", 480, 320, {0, 0, 480, 320}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.shape);
        view->setWindowSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        // The window system answers the resize in its own time: a bounded wait.
        for (int polls = 0; polls < 2000 && view->getDrawableSize() !=
                                                stage::Size(static_cast<float>(shape.width),
                                                            static_cast<float>(shape.height));
             ++polls) {
            // With a pause of one millisecond each, 2000 polls allow a little over two seconds
            // before the check below fails.
            SDL_Delay(1);
            view->pollEvents();
        }
        ASSERT_EQ(view->getDrawableSize(),
                  stage::Size(static_cast<float>(shape.width), static_cast<float>(shape.height)));
        // The surface takes the new size at the swap after the resize.
        for (int frames = 0; frames < 2; ++frames) {
            view->pollEvents();
            director.runFrame(1.0f / 60);
        }
        // Resizing changes where the design is drawn, not its size in points, so the layout of a
        // scene stays valid.
        EXPECT_EQ(director.getWinSize(), stage::Size(480, 320)) << "the design as it is";
        const stage::RefPtr<stage::Image> image = view->captureFrame();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), shape.width);
        const auto at = [&](float x, float y) {
            return image->pixelAt(static_cast<int>(x), static_cast<int>(y)) >> 8;
        };
        const stage::Rect& frame = shape.frame;
        EXPECT_EQ(at(frame.getMidX(), frame.getMidY()), 0x00c800u) << "the design in the middle";
        // Two pixels inside opposite corners must be green, which pins down the size of the drawn
        // design as well as its centre.
        EXPECT_EQ(at(frame.getMinX() + 2, frame.getMinY() + 2), 0x00c800u);
        EXPECT_EQ(at(frame.getMaxX() - 2, frame.getMaxY() - 2), 0x00c800u);
        // Bars are looked for only where the shape leaves room. In the wider window their middles
        // lie at x = 60 and 360 + 60 = 420.
        if (frame.getMinX() > 0) {
            EXPECT_EQ(at(frame.getMinX() / 2, frame.getMidY()), 0u) << "the left bar";
            EXPECT_EQ(at(frame.getMaxX() + frame.getMinX() / 2, frame.getMidY()), 0u);
        }
        // In the taller window the middles of the bars lie at y = 40 and 240 + 40 = 280.
        if (frame.getMinY() > 0) {
            EXPECT_EQ(at(frame.getMidX(), frame.getMinY() / 2), 0u) << "the top bar";
            EXPECT_EQ(at(frame.getMidX(), frame.getMaxY() + frame.getMinY() / 2), 0u);
        }
        // The listener serves all the shapes, so the presses of the previous one are removed
        // before counting.
        touches.clear();
        click(static_cast<int>(frame.getMidX()), static_cast<int>(frame.getMidY()));
        // In the wider window there are 2 design points to a pixel: the click at (240, 80) lands
        // on (240, 160), and this one at (120, 0) on (0, 320), since the top row is the design's
        // greatest y.
        click(static_cast<int>(frame.getMinX()), static_cast<int>(frame.getMinY()));
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_NEAR(touches[0].x, 240, 2);
        EXPECT_NEAR(touches[0].y, 160, 2);
        EXPECT_NEAR(touches[1].x, 0, 2) << "the design's top left corner";
        EXPECT_NEAR(touches[1].y, 320, 2);
    }
    // The listener writes into a local vector, so the director is ended before the function
    // returns.
    director.end();
    director.runFrame(1.0f / 60);
    stage::AutoreleasePool::getInstance().clear();
}

} // namespace
