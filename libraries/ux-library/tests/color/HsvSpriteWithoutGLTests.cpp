#include "StageFixture.h"
#include "UXScale9SpriteWithHsv.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

// Widget tests run on the headless view, with no GL context: the sprite is
// still made, without a program state of its own (it draws plainly until a
// program can be built), and its settings still reach its colour matrix.
using HsvSpriteWithoutGL = stagetest::StageTest;

TEST_F(HsvSpriteWithoutGL, IsMadeAndKeepsItsSettings) {
    stage::Scene* scene = runScene();
    stage::LogCapture log;
    auto* sprite = ux::Scale9SpriteWithHsv::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getProgramState(), nullptr) << "no program can be built yet";
    sprite->setHue(90);
    sprite->setSaturation(0);
    scene->addChild(sprite);
    runFrames(2);
    EXPECT_EQ(sprite->getHue(), 90);
    EXPECT_EQ(sprite->getSaturation(), 0);
    sprite->updateMatrix(); // what its next draw does
    const stage::Mat4 expected = ux::createSaturationMatrix(0) * ux::createHueMatrix(90);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(sprite->getHsvMatrix().m[i], expected.m[i], 1e-6f) << i;
    }
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
}

} // namespace
