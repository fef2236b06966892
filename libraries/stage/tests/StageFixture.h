#pragma once

#include "stage/base/Ref.h"
#include "stage/platform/HeadlessView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stagetest {

constexpr float frame = 1.0f / 60;

// Collects what happened, in order.
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    void clear() { entries.clear(); }
};

// A director with a headless 960 x 640 frame and the 480 x 320 design
// resolution; every test ends it, so the next one starts afresh.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().setView(stage::HeadlessView::create({960, 640}));
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().startAnimation();
    }

    void TearDown() override {
        director().end();
        director().runFrame(0);
        stage::AutoreleasePool::getInstance().clear();
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    // A new scene, running after one frame of no length.
    stage::Scene* runScene() {
        stage::Scene* scene = stage::Scene::create();
        director().runWithScene(scene);
        director().runFrame(0);
        return scene;
    }

    static void runFrames(int count, float seconds = frame) {
        for (int i = 0; i < count; ++i) {
            director().runFrame(seconds);
        }
    }

    // Outlives TearDown, where ending the director still runs hooks.
    Journal journal;
};

} // namespace stagetest
