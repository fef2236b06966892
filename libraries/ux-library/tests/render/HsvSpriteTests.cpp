/*
 * Checks the sprite with hue, saturation, brightness and contrast by the pixels it draws, and the
 * shader manager that holds its program. Each sprite has a program state of its own, while the
 * program behind the states is one shared object, found in the manager under hsvProgramKey. The
 * tests therefore look at both levels: settings must stay with their sprite, and the shared
 * program must stay the same object when the GL context is replaced. The last test covers what the
 * manager refuses.
 */
#include "UXScale9SpriteWithHsv.h"
#include "UXShaderManager.h"
#include "UXShaderUtils.h"
#include "render/SceneFixture.h"
#include "render/SnapshotPath.h"
#include "stage/base/Log.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramState.h"
#include "stage/render/SpriteFrame.h"

#include <gtest/gtest.h>

namespace {

using stage::Color4B;
using stage::Rect;
using HsvSpriteTest = stagetest::SceneTest;

// A 40 x 40 sprite of one colour at (x, y), lower left anchored.
ux::Scale9SpriteWithHsv* tintedSquare(stage::Texture* texture, float x, float y) {
    auto* sprite = ux::Scale9SpriteWithHsv::createWithSpriteFrame(
        stage::SpriteFrame::create(texture, Rect(0, 0, 8, 8)));
    sprite->setRenderingType(stage::Scale9Sprite::RenderingType::Simple);
    sprite->setContentSize({40, 40});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({x, y});
    return sprite;
}

// The tolerance of one level allows for rounding when a colour is stored in 8 bits.
void expectColour(Color4B actual, Color4B expected, int tolerance = 1) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(HsvSpriteTest, EachSettingTintsThePixels) {
    stage::Texture* red = solidTexture(8, 8, {255, 0, 0, 255});
    // The squares are 40 wide and start 50 apart, so x = 20, 70, 120, 170 and 220 are their
    // centres and no square touches the next.
    auto* plain = tintedSquare(red, 0, 0);
    auto* grey = tintedSquare(red, 50, 0);
    grey->setSaturation(0);
    auto* turned = tintedSquare(red, 100, 0);
    turned->setHue(120);
    auto* lit = tintedSquare(solidTexture(8, 8, {51, 102, 153, 255}), 150, 0);
    // Brightness is added to each channel: 0.2 is 51 levels, which takes 51, 102, 153 to 102, 153,
    // 204.
    lit->setBrightness(0.2f);
    auto* flat = tintedSquare(solidTexture(8, 8, {51, 102, 153, 255}), 200, 0);
    flat->setContrast(0.5f);
    for (auto* sprite : {plain, grey, turned, lit, flat}) {
        scene->addChild(sprite);
    }
    auto image = frame();
    ASSERT_TRUE(image->saveToFile(uxtest::snapshotPath("ux-render-hsv-settings.png").string()));
    expectColour(at(*image, 20, 20), {255, 0, 0, 255});
    expectColour(at(*image, 70, 20), {79, 79, 79, 255}); // 0.3086 of red
    // (-0.3008, 0.6992, -0.3008), clamped by the frame buffer.
    expectColour(at(*image, 120, 20), {0, 178, 0, 255});
    expectColour(at(*image, 170, 20), {102, 153, 204, 255});
    // 0.5 c + 0.25: 0.2 -> 0.35, 0.4 -> 0.45, 0.6 -> 0.55.
    expectColour(at(*image, 220, 20), {89, 115, 140, 255});
}

TEST_F(HsvSpriteTest, KeepsTheHsvProgramAndItsOwnState) {
    auto* first = ux::Scale9SpriteWithHsv::create();
    auto* second = ux::Scale9SpriteWithHsv::create();
    ASSERT_NE(first->getProgramState(), nullptr);
    // The settings differ from sprite to sprite, so a shared state would let one sprite's hue tint
    // another.
    EXPECT_NE(first->getProgramState(), second->getProgramState());
    EXPECT_EQ(first->getProgramState()->getProgram(), second->getProgramState()->getProgram());
    EXPECT_EQ(first->getProgramState()->getProgram(),
              ux::ShaderManager::getInstance().getProgram(ux::hsvProgramKey));

    stage::ProgramState* own = first->getProgramState();
    // The sprite keeps the state it was created with, whether it is handed a different one or
    // null, so its settings cannot be cut off from what is drawn.
    first->setProgramState(ux::createHsvProgramState());
    EXPECT_EQ(first->getProgramState(), own) << "another state, even of the same program";
    first->setProgramState(nullptr);
    EXPECT_EQ(first->getProgramState(), own);

    // Every creation path ends with the state installed.
    stage::Texture* texture = solidTexture(8, 8, {255, 255, 255, 255});
    auto* fromFrame = ux::Scale9SpriteWithHsv::createWithSpriteFrame(
        stage::SpriteFrame::create(texture, Rect(0, 0, 8, 8)));
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_NE(fromFrame->getProgramState(), nullptr);
    stage::LogCapture log;
    // A picture that cannot be found gives null from both creation paths, so callers have to check
    // the result.
    EXPECT_EQ(ux::Scale9SpriteWithHsv::create("missing-hsv.png"), nullptr);
    EXPECT_EQ(ux::Scale9SpriteWithHsv::createWithSpriteFrameName("missing-hsv.png"), nullptr);
}

TEST_F(HsvSpriteTest, StatesOfOneProgramAreDistinct) {
    stage::ProgramState* a = ux::createHsvProgramState();
    stage::ProgramState* b = ux::createHsvProgramState();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getProgram(), b->getProgram());
    EXPECT_TRUE(a->getProgram()->isLinked());
}

TEST_F(HsvSpriteTest, SurvivesANewRendererInPlace) {
    stage::Texture* red = solidTexture(8, 8, {255, 0, 0, 255});
    auto* grey = tintedSquare(red, 0, 0);
    grey->setSaturation(0);
    scene->addChild(grey);
    expectColour(at(*frame(), 20, 20), {79, 79, 79, 255});
    stage::Program* before = ux::ShaderManager::getInstance().getProgram(ux::hsvProgramKey);
    // The number is copied now because before points to the same object after the rebuild, when
    // its count has moved on.
    const uint32_t generation = before->linkGeneration();

    ASSERT_TRUE(view->recreateContext());
    // The program is rebuilt inside the existing object, so states that already refer to it go on
    // working.
    EXPECT_EQ(ux::ShaderManager::getInstance().getProgram(ux::hsvProgramKey), before);
    EXPECT_TRUE(before->isLinked());
    EXPECT_GT(before->linkGeneration(), generation) << "rebuilt after the event";
    // Saturation is not set again: the grey shows that the sprite's setting outlived the context
    // as well.
    expectColour(at(*frame(), 20, 20), {79, 79, 79, 255});
}

TEST_F(HsvSpriteTest, ManagerRefusesDuplicatesAndUnknownKeysWithALogLine) {
    ux::ShaderManager& manager = ux::ShaderManager::getInstance();
    // Creating a state makes sure the key is registered, so the next addShader is a duplicate even
    // when this test runs alone.
    ux::createHsvProgramState();
    stage::LogCapture log;
    // These sources could not compile, so a program that is still linked afterwards proves they
    // were not taken.
    manager.addShader(ux::hsvProgramKey, "broken", "broken");
    EXPECT_TRUE(log.contains("Assert failed: shader ux_hsv_program is already added"));
    EXPECT_TRUE(log.contains("function:addShader line:"));
    EXPECT_TRUE(manager.getProgram(ux::hsvProgramKey)->isLinked()) << "the first sources stay";

    // Clearing lets the checks below see only the lines logged from here on.
    log.clear();
    EXPECT_EQ(manager.getProgram("ux_no_such_program"), nullptr);
    EXPECT_EQ(manager.createProgramState("ux_no_such_program"), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: no shader ux_no_such_program"));
    EXPECT_FALSE(manager.isAdded("ux_no_such_program"));

    log.clear();
    // The vertex source is the working one, so the failure comes from the fragment source. The key
    // is new and passes the duplicate check, but asking for its program gives null and a log line.
    manager.addShader("ux_test_broken", ux::hsvVertexSource(), "void main() { oops }");
    EXPECT_EQ(manager.getProgram("ux_test_broken"), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: no program for shader ux_test_broken"));
}

} // namespace
