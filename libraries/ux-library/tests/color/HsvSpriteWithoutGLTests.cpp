#include "StageFixture.h"
#include "UXScale9SpriteWithHsv.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

// Widget tests run on the headless view, with no GL context: the sprite is
// still made (drawn plainly until a program can be built) and keeps its settings.
using HsvSpriteWithoutGL = stagetest::StageTest;

TEST_F(HsvSpriteWithoutGL, IsMadeAndKeepsItsSettings) {
    stage::Scene* scene = runScene();
    stage::LogCapture log;
    auto* sprite = ux::Scale9SpriteWithHsv::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setSaturation(0);
    scene->addChild(sprite);
    runFrames(2);
    EXPECT_EQ(sprite->getSaturation(), 0);
}

} // namespace
