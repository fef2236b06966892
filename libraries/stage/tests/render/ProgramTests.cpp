#include "GLFixture.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/ProgramState.h"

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
    const std::string broken = "\nvoid main() {\n    gl_FragColor = vec4(1.0)\n}\n";
    EXPECT_EQ(stage::Program::createWithSources(tintVertex, broken), nullptr);
    bool named = false;
    for (const std::string& line : log.lines()) {
        named = named || (line.find("fragment shader, line") != std::string::npos &&
                          line.find("}") != std::string::npos);
    }
    EXPECT_TRUE(named) << "the log should quote the offending line";
}

TEST_F(ProgramTest, LinkErrorsAreLoggedAndGiveNoProgram) {
    stage::LogCapture log;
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
    const stage::Quad leftQuad = solidQuad(0, 0, 16, 16, Color4B{});
    const stage::Quad rightQuad = solidQuad(20, 0, 36, 16, Color4B{});
    stage::Material material;
    material.programState = left.get();
    renderer->addQuads(0, material, &leftQuad, 1, stage::Mat4::identity());
    material.programState = right.get();
    renderer->addQuads(0, material, &rightQuad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(8, 8), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(28, 8), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(renderer->getStats().drawCalls, 2u);
}

TEST_F(ProgramTest, ReloadRebuildsCachedProgramsInPlace) {
    stage::ProgramCache& cache = stage::ProgramCache::getInstance();
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    cache.addProgram("test_tint", program.get());
    auto state = stage::makeOwned<stage::ProgramState>(program.get());
    state->setUniformCallback("u_tint", [](stage::Program&, int location) {
        stage::Program::setUniformVec4(location, 1, 1, 0, 1);
    });
    const uint32_t generation = program->linkGeneration();
    cache.reloadAll();
    EXPECT_EQ(cache.getProgram("test_tint"), program.get());
    EXPECT_GT(program->linkGeneration(), generation);
    stage::Material material;
    material.programState = state.get();
    const stage::Quad quad = solidQuad(0, 0, 16, 16, Color4B{});
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(8, 8), (Color4B{255, 255, 0, 255}));
    cache.addProgram("test_tint", nullptr);
}

TEST_F(ProgramTest, UnknownUniformsHaveNoLocationAndUploadsToThemAreHarmless) {
    auto program = stage::makeOwned<stage::Program>(tintVertex, tintFragment);
    EXPECT_EQ(program->getUniformLocation("u_absent"), -1);
    program->use();
    stage::Program::setUniformMat4(-1, stage::Mat4::identity());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
