/*
 * Compiles small shader programs on a GL context and checks their error logs, uniforms, reloading
 * and drawn pixels. A drawing test makes a Program, wraps it in a ProgramState whose callback
 * uploads a uniform, and puts that state into a Material. addQuads() then queues a quad, render()
 * draws it and calls the callback, and pixel() reads the result. The material is given plain
 * pointers, so the owners declared in each test have to outlive render().
 */
#include "GLFixture.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/ProgramState.h"
#include "stage/render/Texture.h"

#include <gtest/gtest.h>
#include <string>

using stage::Color4B;
using stagetest::GLTest;
using stagetest::solidQuad;

namespace {

// A program in the shape the toolkit writes: the layer's header gives
// u_projection and u_texture; u_tint is the caller's own uniform.
const std::string tintVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
// Multiplies texture, vertex colour and tint. The tests set no texture with this program and use
// white quads, so the pixel drawn equals u_tint. The precision line is needed on GL ES, where
// fragment shaders have no default float precision.
const std::string tintFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform vec4 u_tint;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * u_tint;
}
)";

using ProgramTest = GLTest;

TEST_F(ProgramTest, CompileErrorsNameTheLineOfTheCallersSource) {
    stage::LogCapture log;
    // The semicolon is missing on the third line, but a compiler notices only at the closing brace
    // on the next one.
    const std::string broken = "\nvoid main() {\n    gl_FragColor = vec4(1.0)\n}\n";
    EXPECT_EQ(stage::Program::createWithSources(tintVertex, broken), nullptr);
    bool named = false;
    for (const std::string& line : log.lines()) {
        // Both parts must stand in the same log line, so that the location and the quoted source
        // belong together.
        named = named || (line.find("fragment shader, line") != std::string::npos &&
                          line.find("}") != std::string::npos);
    }
    EXPECT_TRUE(named) << "the log should quote the offending line";
}

TEST_F(ProgramTest, LinkErrorsAreLoggedAndGiveNoProgram) {
    stage::LogCapture log;
    // Each shader compiles on its own. Only linking can fail, because the fragment shader reads a
    // varying that the vertex shader never writes.
    const std::string needsVarying = R"(
precision mediump float;
varying vec4 v_missing;
void main() { gl_FragColor = v_missing; }
)";
    const std::string noVarying =
        "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n";
    EXPECT_EQ(stage::Program::createWithSources(noVarying, needsVarying), nullptr);
    EXPECT_TRUE(log.contains("link"));
}

TEST_F(ProgramTest, StatesCallTheirUniformCallbacksWithTheLocation) {
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    ASSERT_NE(program, nullptr);
    auto state = stage::makeOwned<stage::ProgramState>(program.get());
    // Starts at -2 so that a callback that never ran can be told from one called with -1, GL's
    // value for a uniform not found.
    int seenLocation = -2;
    state->setUniformCallback("u_tint", [&](stage::Program&, int location) {
        seenLocation = location;
        stage::Program::setUniformVec4(location, 0, 1, 0, 1);
    });
    stage::Material material;
    material.programState = state.get();
    const stage::Quad quad = solidQuad(0, 0, 16, 16, Color4B{255, 255, 255, 255});
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(seenLocation, program->getUniformLocation("u_tint"));
    EXPECT_GE(seenLocation, 0);
    EXPECT_EQ(pixel(8, 8), (Color4B{0, 255, 0, 255}));
}

TEST_F(ProgramTest, TwoStatesOfOneProgramKeepTheirOwnValues) {
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    auto left = stage::makeOwned<stage::ProgramState>(program.get());
    auto right = stage::makeOwned<stage::ProgramState>(program.get());
    left->setUniformCallback("u_tint", [](stage::Program&, int location) {
        stage::Program::setUniformVec4(location, 1, 0, 0, 1);
    });
    right->setUniformCallback("u_tint", [](stage::Program&, int location) {
        stage::Program::setUniformVec4(location, 0, 0, 1, 1);
    });
    // A default Color4B has to act as opaque white here, as the pixels expected below are the pure
    // tints.
    const stage::Quad leftQuad = solidQuad(0, 0, 16, 16, Color4B{});
    const stage::Quad rightQuad = solidQuad(20, 0, 36, 16, Color4B{});
    stage::Material material;
    material.programState = left.get();
    renderer->addQuads(0, material, &leftQuad, 1, stage::Mat4::identity());
    // The same Material is changed between the two calls, so addQuads() has to take down the state
    // at the time of the call. Otherwise both quads would come out blue.
    material.programState = right.get();
    renderer->addQuads(0, material, &rightQuad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(8, 8), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(28, 8), (Color4B{0, 0, 255, 255}));
    // Quads with different states need different uniform values, so they cannot share a draw call.
    EXPECT_EQ(renderer->getStats().drawCalls, 2u);
}

TEST_F(ProgramTest, ReloadRebuildsCachedProgramsInPlace) {
    stage::ProgramCache& cache = stage::ProgramCache::getInstance();
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    // reloadAll() works on the cache's programs, so this one has to be registered first.
    cache.addProgram("test_tint", program.get());
    auto state = stage::makeOwned<stage::ProgramState>(program.get());
    state->setUniformCallback("u_tint", [](stage::Program&, int location) {
        stage::Program::setUniformVec4(location, 1, 1, 0, 1);
    });
    // Noted before the reload, since only a higher link generation shows that the program was
    // really linked again.
    const uint32_t generation = program->linkGeneration();
    cache.reloadAll();
    // The object stays the same, so the state made before the reload can still be used for the
    // draw below. Its callback must run again, because relinking resets a program's uniforms.
    EXPECT_EQ(cache.getProgram("test_tint"), program.get());
    EXPECT_GT(program->linkGeneration(), generation);
    stage::Material material;
    material.programState = state.get();
    const stage::Quad quad = solidQuad(0, 0, 16, 16, Color4B{});
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(8, 8), (Color4B{255, 255, 0, 255}));
    // The cache is shared beyond this test, so its entry should not go on naming this program.
    cache.addProgram("test_tint", nullptr);
}

TEST_F(ProgramTest, UnknownUniformsHaveNoLocationAndUploadsToThemAreHarmless) {
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    EXPECT_EQ(program->getUniformLocation("u_absent"), -1);
    // A program must be in use first: without one, GL reports an error for a uniform upload even
    // at location -1. With one, it silently ignores that location.
    program->use();
    stage::Program::setUniformMat4(-1, stage::Mat4::identity());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The toolkit's colour-matrix program, written the way the toolkit writes
// it: its own precision lines and varyings, the layer's u_projection and
// u_texture from the standard header.
TEST_F(ProgramTest, AColourMatrixProgramRunsOnTheStandardHeader) {
    const std::string vertex = "\n"
                               "attribute vec4 a_position;\n"
                               "attribute vec2 a_texCoord;\n"
                               "attribute vec4 a_color;\n"
                               "\n"
                               "#ifdef GL_ES\n"
                               "varying lowp vec4 v_fragmentColor;\n"
                               "varying mediump vec2 v_texCoord;\n"
                               "#else // GL_ES\n"
                               "varying vec4 v_fragmentColor;\n"
                               "varying vec2 v_texCoord;\n"
                               "#endif // GL_ES\n"
                               "\n"
                               "void main() {\n"
                               "    gl_Position = u_projection * a_position;\n"
                               "    v_fragmentColor = a_color;\n"
                               "    v_texCoord = a_texCoord;\n"
                               "}\n";
    // Alpha is set aside and replaced by 1 before the matrix is applied, so the matrix's fourth
    // column works as a constant offset. The original alpha is put back afterwards, so the matrix
    // cannot change transparency.
    const std::string fragment = "\n"
                                 "#ifdef GL_ES\n"
                                 "precision mediump float;\n"
                                 "#endif // GL_ES\n"
                                 "\n"
                                 "varying vec4 v_fragmentColor;\n"
                                 "varying vec2 v_texCoord;\n"
                                 "\n"
                                 "uniform mat4 u_hsv;\n"
                                 "\n"
                                 "void main() {\n"
                                 "    vec4 pixelColor = texture2D(u_texture, v_texCoord);\n"
                                 "    float alpha = pixelColor.w;\n"
                                 "    pixelColor.w = 1.0;\n"
                                 "    vec4 fragColor = u_hsv * pixelColor;\n"
                                 "    fragColor.w = alpha;\n"
                                 "    gl_FragColor = fragColor * v_fragmentColor;\n"
                                 "}\n";
    auto program = stage::makeOwned<stage::Program>(vertex, fragment);
    ASSERT_NE(program, nullptr);
    auto state = stage::makeOwned<stage::ProgramState>(program.get());
    state->setUniformCallback("u_hsv", [](stage::Program&, int location) {
        stage::Mat4 grey; // saturation 0: every channel becomes the luminance
        for (int column = 0; column < 3; ++column) {
            // Each column belongs to one input channel and has the same weight in its three rows,
            // so all three outputs become 0.3086 r + 0.6094 g + 0.082 b. The weights add up to 1,
            // so white stays white.
            const float weight = column == 0 ? 0.3086f : column == 1 ? 0.6094f : 0.082f;
            for (int row = 0; row < 3; ++row) {
                grey.at(row, column) = weight;
            }
        }
        stage::Program::setUniformMat4(location, grey);
    });
    // A single pure red texel picks out the first column alone.
    const uint8_t red[] = {255, 0, 0, 255};
    auto texture = stage::makeOwned<stage::Texture>();
    ASSERT_TRUE(texture->initWithPixels(red, 1, 1));
    stage::Material material;
    material.texture = texture.get();
    material.programState = state.get();
    const stage::Quad quad = solidQuad(0, 0, 16, 16, Color4B{255, 255, 255, 255});
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    const Color4B seen = pixel(8, 8);
    // 0.3086 * 255 is about 78.7, and the tolerance of 1 covers either way of rounding it.
    EXPECT_NEAR(seen.r, 79, 1); // red's luminance, 0.3086
    // The channels are compared exactly because all three come from the same sum.
    EXPECT_EQ(seen.r, seen.g);
    EXPECT_EQ(seen.g, seen.b);
}

} // namespace
