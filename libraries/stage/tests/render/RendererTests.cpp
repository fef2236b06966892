/*
 * Checks how the renderer queues, sorts, batches and draws. The tests add quads, triangles,
 * callbacks or groups, call render() to work through the queue, and judge by pixels read back, by
 * the draw statistics or by the order in which callbacks ran. Lower global orders come first,
 * equal ones keep their order of arrival, and neighbouring quads of one material are merged into
 * one draw call.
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
#include <vector>

using stage::Color4B;
using stagetest::GLTest;
using stagetest::solidQuad;

namespace {

const Color4B red{255, 0, 0, 255};
const Color4B green{0, 255, 0, 255};
const Color4B blue{0, 0, 255, 255};

using RendererTest = GLTest;

TEST_F(RendererTest, DrawsQuadsWhereTheyAre) {
    // The numbers are two corners, not a corner and a size: (30, 12) is right of the quad and (16,
    // 20) above it.
    const stage::Quad quad = solidQuad(8, 8, 24, 16, red);
    renderer->addQuads(0, {}, &quad, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(16, 12), red);
    EXPECT_EQ(pixel(30, 12), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixel(16, 20), (Color4B{0, 0, 0, 255}));
}

TEST_F(RendererTest, AppliesTheTransformWhenTheCommandIsAdded) {
    const stage::Quad quad = solidQuad(0, 0, 4, 4, green);
    renderer->addQuads(0, {}, &quad, 1, stage::Mat4::translation(40, 30, 0));
    renderer->render();
    EXPECT_EQ(pixel(42, 32), green);
    EXPECT_NE(pixel(2, 2), green);
}

TEST_F(RendererTest, ConsecutiveQuadsOfOneMaterialShareOneDrawCall) {
    std::vector<stage::Quad> quads;
    for (int i = 0; i < 60; ++i) {
        // Eight quads to a row, using whole-number division: i = 59 gives column 3 and row 7, so
        // the corner is (24, 42). Sixty quads of four vertices make the 240 expected below.
        quads.push_back(solidQuad(i % 8 * 8.f, i / 8 * 6.f, i % 8 * 8.f + 4, i / 8 * 6.f + 4, red));
    }
    for (const stage::Quad& quad : quads) {
        renderer->addQuads(0, {}, &quad, 1, stage::Mat4::identity());
    }
    renderer->render();
    EXPECT_EQ(renderer->getStats().drawCalls, 1u);
    EXPECT_EQ(renderer->getStats().drawnVertices, 240u);
}

TEST_F(RendererTest, BatchesBreakOnEveryChangeOfMaterial) {
    // Uses the program that plain textured drawing has, so what differs is the state object; that
    // alone must end a batch.
    auto other = stage::makeOwned<stage::ProgramState>(
        stage::ProgramCache::getInstance().getTexturedProgram());
    const stage::Quad quad = solidQuad(0, 0, 4, 4, red);
    struct Case {
        const char* name;
        stage::Material second;
    };
    const Case cases[] = {
        {"additive blend", {nullptr, stage::BlendFunc::additive(), nullptr}},
        {"other program state", {nullptr, stage::BlendFunc::alphaBlend(), other.get()}},
    };
    for (const Case& c : cases) {
        // Clears the counts of the case before, so that 3 is the number for this case alone.
        renderer->resetStats();
        renderer->addQuads(0, {}, &quad, 1, stage::Mat4::identity());
        renderer->addQuads(0, c.second, &quad, 1, stage::Mat4::identity());
        // Has the first quad's material again. It must not be merged with it across the second
        // one, because that would change the drawing order.
        renderer->addQuads(0, {}, &quad, 1, stage::Mat4::identity());
        renderer->render();
        EXPECT_EQ(renderer->getStats().drawCalls, 3u) << c.name;
    }
}

TEST_F(RendererTest, GlobalOrderSortsAndEqualOrdersKeepArrival) {
    const stage::Quad below = solidQuad(0, 0, 20, 20, red);
    const stage::Quad above = solidQuad(0, 0, 20, 20, blue);
    const stage::Quad last = solidQuad(10, 10, 30, 30, green);
    // Added first but with the higher order, so it must still cover the red quad. The green one
    // shares its order, arrives later and wins where they overlap, from 10 to 20.
    renderer->addQuads(1, {}, &above, 1, stage::Mat4::identity());
    renderer->addQuads(0, {}, &below, 1, stage::Mat4::identity());
    renderer->addQuads(1, {}, &last, 1, stage::Mat4::identity());
    renderer->render();
    EXPECT_EQ(pixel(5, 5), blue);
    EXPECT_EQ(pixel(15, 15), green);
}

TEST_F(RendererTest, CustomCommandsRunInOrderAfterEarlierGeometryIsDrawn) {
    std::vector<std::string> calls;
    const stage::Quad quad = solidQuad(0, 0, 10, 10, red);
    renderer->addCustomCommand(5, [&] { calls.push_back("late"); });
    renderer->addQuads(0, {}, &quad, 1, stage::Mat4::identity());
    // Reads the framebuffer in the middle of render(), so the quad collected before it must
    // already be drawn and not still wait in a batch.
    renderer->addCustomCommand(
        1, [&] { calls.push_back(pixel(5, 5) == red ? "sees the quad" : "too early"); });
    renderer->render();
    EXPECT_EQ(calls, (std::vector<std::string>{"sees the quad", "late"}));
    EXPECT_EQ(renderer->queuedCommandCount(), 0u);
}

TEST_F(RendererTest, GroupsSortOnTheirOwnAtTheirParentsPlace) {
    std::vector<int> calls;
    renderer->addCustomCommand(2, [&] { calls.push_back(4); });
    // The group takes place 1 among the outer commands, between 0 and 2. Its orders 9 and -9 count
    // only inside it, so they do not move past the outer ones.
    renderer->pushGroup(1);
    renderer->addCustomCommand(9, [&] { calls.push_back(3); });
    renderer->addCustomCommand(-9, [&] { calls.push_back(2); });
    renderer->popGroup();
    renderer->addCustomCommand(0, [&] { calls.push_back(1); });
    renderer->render();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RendererTest, CommandsAddedWhileRenderingAreDroppedWithALog) {
    stage::LogCapture log;
    bool nestedRan = false;
    renderer->addCustomCommand(0, [&] {
        renderer->addCustomCommand(1, [&] { nestedRan = true; });
        renderer->render();
    });
    renderer->render();
    // A second run shows that the nested command was dropped and not merely kept for later.
    renderer->render();
    EXPECT_FALSE(nestedRan);
    EXPECT_TRUE(log.contains("while rendering"));
}

TEST_F(RendererTest, TrianglesWithIndicesOutsideTheirVerticesAreRefused) {
    stage::LogCapture log;
    const stage::Vertex vertices[3] = {{0, 0, 0, red}, {10, 0, 0, red}, {0, 10, 0, red}};
    // Three vertices allow the indices 0 to 2. The command is refused when added, so the queue is
    // empty without a render.
    const uint16_t indices[3] = {0, 1, 7};
    renderer->addTriangles(0, {}, vertices, 3, indices, 3, stage::Mat4::identity());
    EXPECT_EQ(renderer->queuedCommandCount(), 0u);
    EXPECT_TRUE(log.contains("beyond"));
}

TEST_F(RendererTest, TexturesAreSampledAndTintedByTheVertexColour) {
    const uint8_t pixels[] = {255, 255, 255, 255, 255, 255, 255, 255,
                              255, 255, 255, 255, 255, 255, 255, 255};
    auto texture = stage::makeOwned<stage::Texture>();
    ASSERT_TRUE(texture->initWithPixels(pixels, 2, 2));
    const stage::Quad quad = solidQuad(0, 0, 16, 16, Color4B{255, 128, 0, 255});
    stage::Material material;
    material.texture = texture.get();
    renderer->addQuads(0, material, &quad, 1, stage::Mat4::identity());
    renderer->render();
    const Color4B seen = pixel(8, 8);
    EXPECT_EQ(seen.r, 255);
    // White times 128 stays 128; the tolerance allows for rounding on the way through the shader.
    EXPECT_NEAR(seen.g, 128, 1);
    EXPECT_EQ(seen.b, 0);
}

TEST_F(RendererTest, HalfOpaqueQuadsBlendOverWhatIsBelow) {
    const stage::Quad below = solidQuad(0, 0, 16, 16, blue);
    // Alpha 128 of 255 is about 0.502, so red comes to 255 x 0.502 = 128 and the blue below keeps
    // the remaining 127.
    const stage::Quad above = solidQuad(0, 0, 16, 16, Color4B{255, 0, 0, 128});
    renderer->addQuads(0, {}, &below, 1, stage::Mat4::identity());
    renderer->addQuads(0, {}, &above, 1, stage::Mat4::identity());
    renderer->render();
    const Color4B seen = pixel(8, 8);
    EXPECT_NEAR(seen.r, 128, 2);
    EXPECT_NEAR(seen.b, 127, 2);
}

} // namespace
