/*
 * A fade between two scenes of one colour each is run frame by frame, and the colour of a pixel
 * tells how far it has come. HookScene also appends a line to the shared list hooks from each
 * lifecycle call, so the order of leaving and entering can be compared as a whole. The frames add
 * up over a test, so changing one count moves the moments checked after it.
 */
#include "SceneFixture.h"
#include "render/CreateHelpers.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/TransitionFade.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The list is shared by the scenes of this file, so a test that compares it clears it first.
std::vector<std::string> hooks;

// A full-window scene of one colour that records its hooks.
struct HookScene : stage::Scene {
    std::string name;
    static HookScene* make(const std::string& name, stage::Color4B color) {
        return stage::createInitialised<HookScene>([&](HookScene& scene) {
            scene.name = name;
            if (!scene.init()) {
                return false;
            }
            scene.addChild(stage::ColorLayer::create(color, 480, 320));
            return true;
        });
    }
    void onEnter() override {
        // The base runs first in each of these overrides, so a line is noted only after the
        // scene's own work for that step.
        Scene::onEnter();
        hooks.push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        hooks.push_back(name + " entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        hooks.push_back(name + " exiting");
    }
    void onExit() override {
        Scene::onExit();
        hooks.push_back(name + " exit");
    }
};

using TransitionTest = stagetest::SceneTest;

TEST_F(TransitionTest, FadesThroughBlackInHalfASecondWithTheHooksInOrder) {
    director().replaceScene(HookScene::make("A", {255, 0, 0, 255}));
    frame();
    // This drops what A noted on its own way in, leaving only the hooks of the change.
    hooks.clear();
    director().replaceScene(stage::TransitionFade::create(stage::TransitionFade::defaultDuration,
                                                          HookScene::make("B", {0, 0, 255, 255})));
    auto start = frame(); // the transition starts: A still fully shown
    EXPECT_EQ(hooks, (std::vector<std::string>{"A exiting", "B enter"}));
    EXPECT_GT(at(*start, 240, 160).r, 230);

    auto quarter = frame(14); // about 0.25 s in: all but black
    const stage::Color4B middle = at(*quarter, 240, 160);
    EXPECT_LT(middle.r + middle.b, 40);

    // That is 22 frames after the start, about 0.37 s at 60 a second. The second half runs from
    // 0.25 to 0.5 s, so blue is near 0.47 * 255, about 119.
    auto threeQuarters = frame(8); // the incoming scene shows through
    EXPECT_GT(at(*threeQuarters, 240, 160).b, 60);
    EXPECT_LT(at(*threeQuarters, 240, 160).b, 200);
    EXPECT_EQ(at(*threeQuarters, 240, 160).r, 0);

    auto done = frame(10);
    EXPECT_EQ(at(*done, 240, 160), (stage::Color4B{0, 0, 255, 255}));
    // A has fully left before B is told that the transition is over.
    EXPECT_EQ(hooks, (std::vector<std::string>{"A exiting", "B enter", "A exit", "B entered"}));
}

TEST_F(TransitionTest, FadesThroughAnyColour) {
    director().replaceScene(HookScene::make("A", {0, 0, 0, 255}));
    frame();
    director().replaceScene(stage::TransitionFade::create(
        1.0f, HookScene::make("B", {0, 0, 0, 255}), stage::Color3B(255, 255, 255)));
    // About half of the full second has passed. Both scenes are black, so the light in this pixel
    // can only come from the fade's colour.
    auto middle = frame(31);
    EXPECT_GT(at(*middle, 10, 10).g, 240);
}

} // namespace
