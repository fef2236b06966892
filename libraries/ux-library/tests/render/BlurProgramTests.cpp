/*
 * Builds the generated blur shaders on the driver and checks the programs, their registration and
 * the pixels they draw. The two create functions put each program into the shader manager under a
 * key made from its arguments, so equal arguments find the same program again. Refused arguments
 * must leave no key behind. The last test draws a single bright column and compares its spread
 * with weights worked out separately.
 */
#include "UXShaderManager.h"
#include "UXShaderUtils.h"
#include "render/SceneFixture.h"
#include "stage/base/Log.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramState.h"
#include "stage/render/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using BlurProgramTest = stagetest::SceneTest;

// Every sampling mode and radius the toolkit offers in practice, both axes:
// the generated sources compile and link on the real GLES2 driver.
TEST_F(BlurProgramTest, EveryGeneratedProgramCompilesAndLinks) {
    stage::LogCapture log;
    for (unsigned radius = 1; radius <= 12; ++radius) {
        for (bool linear : {false, true}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + (linear ? " linear" : ""));
            // Radius 4 gives sigma 2.5 and radius 3 gives 2.0, the values in the two keys looked
            // up after the loops.
            const float sigma = static_cast<float>(radius) / 2 + 0.5f;
            stage::Program* horizontal =
                ux::createHorizontalBlurProgram(480, radius, linear, sigma);
            stage::Program* vertical = ux::createVerticalBlurProgram(320, radius, linear, sigma);
            ASSERT_NE(horizontal, nullptr);
            ASSERT_NE(vertical, nullptr);
            EXPECT_TRUE(horizontal->isLinked());
            EXPECT_TRUE(vertical->isLinked());
            EXPECT_NE(horizontal, vertical);
            // Equal arguments: the same registered program, generated once.
            EXPECT_EQ(ux::createHorizontalBlurProgram(480, radius, linear, sigma), horizontal);
        }
    }
    EXPECT_FALSE(log.contains("Assert failed"));
    // The key holds the axis, the length, the radius, 1 or 0 for linear sampling, and sigma with
    // six decimals.
    EXPECT_TRUE(ux::ShaderManager::getInstance().isAdded("ux_horizontal_blur_480_4_1_2.500000"));
    EXPECT_TRUE(ux::ShaderManager::getInstance().isAdded("ux_vertical_blur_320_3_0_2.000000"));
}

TEST_F(BlurProgramTest, UnusableArgumentsGiveNoProgramAndRegisterNothing) {
    stage::LogCapture log;
    EXPECT_EQ(ux::createHorizontalBlurProgram(480, 0, false, 2.0f), nullptr);
    EXPECT_EQ(ux::createVerticalBlurProgram(320, 4, true, 0.0f), nullptr);
    EXPECT_EQ(ux::createVerticalBlurProgram(320, 4, true, -3.0f), nullptr);
    EXPECT_TRUE(log.contains("Blur refused"));
    EXPECT_FALSE(log.contains("Assert failed")) << "refused before any compile";
    EXPECT_FALSE(ux::ShaderManager::getInstance().isAdded("ux_horizontal_blur_480_0_0_2.000000"));
}

// One white column through the horizontal blur, drawn one texel to a pixel:
// the pixels beside it carry the normal density's weights.
TEST_F(BlurProgramTest, AHorizontalBlurSpreadsAColumnByItsWeights) {
    constexpr int width = 64, height = 8, column = 32;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = x == column ? 255 : 0;
            pixels.insert(pixels.end(), {v, v, v, 255});
        }
    }
    auto* texture = new stage::Texture();
    texture->initWithPixels(pixels.data(), width, height);
    texture->autorelease();

    stage::LogCapture log; // the generators log their sources
    constexpr unsigned radius = 3;
    constexpr float sigma = 1.5f;
    // The length passed is the texture's own width, so an offset of 1 / 64 moves the read by
    // exactly one texel.
    stage::Program* program = ux::createHorizontalBlurProgram(width, radius, false, sigma);
    ASSERT_NE(program, nullptr);
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({100, 100});
    sprite->setProgramState(stage::ProgramState::create(program));
    scene->addChild(sprite);
    auto image = frame();

    std::vector<double> weights;
    double total = 0;
    for (unsigned i = 0; i <= radius; ++i) {
        // The constant factor of the density is left out because dividing by total cancels it. For
        // sigma 1.5 the terms are 1, 0.801, 0.411 and 0.135, and total is 3.694.
        weights.push_back(std::exp(-0.5 * (i / sigma) * (i / sigma)));
        total += i == 0 ? weights.back() : 2 * weights.back();
    }
    // The loop goes one pixel past the radius on both sides, where black is expected. The centre
    // should be 255 / 3.694, about 69, and its neighbours about 55, 28 and 9.
    for (int d = -4; d <= 4; ++d) {
        const unsigned distance = static_cast<unsigned>(std::abs(d));
        const double expected = distance <= radius ? 255 * weights[distance] / total : 0;
        // Adding 0.5 aims at the pixel's centre, and y 104 is the middle of the sprite's 8 rows.
        EXPECT_NEAR(at(*image, 100 + column + d + 0.5f, 104).r, expected, 1.5) << "at " << d;
    }
}

} // namespace
