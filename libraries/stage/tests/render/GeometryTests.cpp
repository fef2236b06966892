/*
 * Checks the corner positions and texture coordinates of quads built for texture regions, sliced
 * pictures and lines, without a GL context. Positions count y upwards while v runs down from the
 * top of the texture, so a quad's bottom edge carries the larger v unless it is flipped.
 */
#include "render/QuadGeometry.h"

#include <gtest/gtest.h>

namespace {

using stage::Quad;
using stage::Rect;
using stage::TextureRegion;

const stage::Color4B white{255, 255, 255, 255};

TEST(QuadGeometry, RegionQuadMapsTheFrameAndFlips) {
    // The frame spans x 16 to 32 of a texture 64 wide, so u runs from 16 / 64 = 0.25 to 32 / 64 =
    // 0.5.
    const TextureRegion region{Rect(16, 0, 16, 32), {64, 32}};
    const Quad plain = stage::makeRegionQuad(region, Rect(0, 0, 16, 32), white);
    EXPECT_FLOAT_EQ(plain.bottomLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(plain.bottomLeft.v, 1.0f); // the frame's bottom row
    EXPECT_FLOAT_EQ(plain.topRight.u, 0.5f);
    EXPECT_FLOAT_EQ(plain.topRight.v, 0.0f);
    EXPECT_FLOAT_EQ(plain.topRight.x, 16);
    EXPECT_FLOAT_EQ(plain.topRight.y, 32);

    // Flipping both ways swaps the ends of u and v: the bottom left corner now takes what the top
    // right had.
    const Quad flipped = stage::makeRegionQuad(region, Rect(0, 0, 16, 32), white, true, true);
    EXPECT_FLOAT_EQ(flipped.bottomLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(flipped.bottomLeft.v, 0.0f);
}

TEST(QuadGeometry, SlicingKeepsCornersAndStretchesTheMiddle) {
    const TextureRegion region{Rect(0, 0, 30, 30), {30, 30}};
    // The inner rectangle leaves a 10 pixel border on each side. Of 100 x 50 points, 80 x 30
    // remain for the middle. Quads come row by row from the top, so 0 is top left, 4 the centre
    // and 8 bottom right.
    const auto quads = stage::makeSlicedQuads(region, Rect(10, 10, 10, 10), {100, 50}, 1, white);
    ASSERT_EQ(quads.size(), 9u);
    // top-left corner: 10 x 10 points at the top-left of the node
    EXPECT_FLOAT_EQ(quads[0].bottomLeft.x, 0);
    EXPECT_FLOAT_EQ(quads[0].bottomLeft.y, 40);
    EXPECT_FLOAT_EQ(quads[0].topRight.x, 10);
    EXPECT_FLOAT_EQ(quads[0].topRight.y, 50);
    EXPECT_FLOAT_EQ(quads[0].topLeft.v, 0);
    // centre: stretched over (10, 10)-(90, 40)
    EXPECT_FLOAT_EQ(quads[4].bottomLeft.x, 10);
    EXPECT_FLOAT_EQ(quads[4].bottomLeft.y, 10);
    EXPECT_FLOAT_EQ(quads[4].topRight.x, 90);
    EXPECT_FLOAT_EQ(quads[4].topRight.y, 40);
    EXPECT_FLOAT_EQ(quads[4].bottomLeft.u, 10.f / 30);
    // bottom-right corner
    EXPECT_FLOAT_EQ(quads[8].bottomRight.x, 100);
    EXPECT_FLOAT_EQ(quads[8].bottomRight.y, 0);
    EXPECT_FLOAT_EQ(quads[8].bottomRight.v, 1);
}

TEST(QuadGeometry, SlicingShrinksCornersThatDoNotFitAndDefaultsToThirds) {
    const TextureRegion region{Rect(0, 0, 30, 30), {30, 30}};
    // Two corners need 20 points across but the node has 10, so they shrink by half to 5.
    const auto small = stage::makeSlicedQuads(region, Rect(10, 10, 10, 10), {10, 10}, 1, white);
    ASSERT_EQ(small.size(), 4u); // the middle row and column have no room
    EXPECT_FLOAT_EQ(small[0].topRight.x, 5);
    // With an empty rectangle the 30 pixel frame is cut at 30 / 3 = 10.
    const auto thirds = stage::makeSlicedQuads(region, Rect(), {60, 60}, 1, white);
    ASSERT_EQ(thirds.size(), 9u);
    EXPECT_FLOAT_EQ(thirds[4].bottomLeft.x, 10);
    const auto retina = stage::makeSlicedQuads(region, Rect(10, 10, 10, 10), {60, 60}, 2, white);
    EXPECT_FLOAT_EQ(retina[4].bottomLeft.x, 5); // 10 pixels are 5 points
}

TEST(QuadGeometry, LinesHaveTheirWidthAcrossTheSegment) {
    // Half the width lies on either side of y = 0, and the ends are not lengthened.
    const Quad line = stage::makeLineQuad({0, 0}, {10, 0}, 2, white);
    EXPECT_FLOAT_EQ(line.bottomLeft.y, -1);
    EXPECT_FLOAT_EQ(line.topLeft.y, 1);
    EXPECT_FLOAT_EQ(line.topRight.x, 10);
}

} // namespace
