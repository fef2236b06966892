// Lengths between dp, pixels and points on a 1080 x 720 frame showing the
// 480 x 320 design, and rotations and scales along a chain of nodes.

#include "StageFixture.h"
#include "common/UnitConversions.h"
#include "stage/base/Log.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/scene/Node.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixes the stage at known numbers for the length tests: a 720 pixel high frame over a 320 point
// high design gives 720 / 320 = 2.25 pixels per point, and a dip scale of 3 gives 3 pixels per dp.
// The expected values in the tests follow from these two factors.
class Conversions : public stagetest::StageTest {
protected:
    void SetUp() override {
        director().setView(stage::HeadlessView::create({1080, 720}));
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        useDipScale(3);
    }
    // The Java side is set through a free function and not held by the fixture, so it is taken
    // away here, before the base class tears down, to keep one test's dip scale out of the next.
    void TearDown() override {
        stage::setJavaSide(nullptr);
        StageTest::TearDown();
    }
    // Installs a whole new device configuration in which only the dip scale differs from the
    // defaults, so a test can call it again midway to change the scale that SetUp chose.
    static void useDipScale(float scale) {
        stage::DesktopConfiguration device;
        device.dipScale = scale;
        stage::DesktopJavaSide::install(device);
    }
};

TEST_F(Conversions, LengthsFollowTheDipScaleAndThePixelsPerPoint) {
    // Goes through pixels: 280 dp * 3 = 840 pixels, and 840 / 2.25 is about 373.33 points. The
    // next line runs the other way, 100 * 2.25 / 3 = 75.
    EXPECT_NEAR(kartoval::convertDpToPoint(280), 840.0f / 2.25f, 1e-3f);
    EXPECT_NEAR(kartoval::convertPointToDp(100), 75.0f, 1e-4f);
    EXPECT_FLOAT_EQ(kartoval::convertDpToPixel(10), 30);
    EXPECT_FLOAT_EQ(kartoval::convertPixelToDp(30), 10);
    EXPECT_FLOAT_EQ(kartoval::convertPointToPixel(100), 225);
    EXPECT_FLOAT_EQ(kartoval::convertPixelToPoint(225), 100);
}

TEST_F(Conversions, ADipScaleOfZeroAnswersTheIdentityWithALogLine) {
    for (const float broken : {0.0f, NAN, INFINITY}) {
        useDipScale(broken);
        // A fresh capture for each value, so a line logged for 0 cannot satisfy the check for NAN
        // or INFINITY.
        stage::LogCapture log;
        EXPECT_EQ(kartoval::convertDpToPixel(12), 12);
        EXPECT_EQ(kartoval::convertPixelToDp(12), 12);
        // The whole conversion falls back, not just its dp half: dividing by the pixels per point
        // alone would give 12 / 2.25, about 5.33.
        EXPECT_EQ(kartoval::convertDpToPoint(12), 12);
        EXPECT_EQ(kartoval::convertPointToDp(12), 12);
        EXPECT_TRUE(log.contains("dip scale")) << broken;
        // Pixels and points do not need the dip scale.
        EXPECT_FLOAT_EQ(kartoval::convertPointToPixel(100), 225);
    }
}

TEST_F(Conversions, WithoutAViewPointsAndPixelsAreLeftAsTheyAre) {
    // A view is set here, but its frame is 0 x 0, which leaves no usable pixels per point to
    // multiply or divide by.
    director().setView(stage::HeadlessView::create({0, 0}));
    stage::LogCapture log;
    EXPECT_EQ(kartoval::convertPointToPixel(7), 7);
    EXPECT_EQ(kartoval::convertPixelToPoint(7), 7);
    EXPECT_TRUE(log.contains("pixels per point"));
}

// Three nested nodes with a different rotation and scale each, so a skipped or doubled link
// changes the result. Along the whole chain the rotations add up to 10 + 20 + 30 = 60 and the
// scales multiply to 2 * 0.5 * 4 = 4.
class ChainConversions : public ::testing::Test {
protected:
    void SetUp() override {
        root->setRotation(10);
        root->setScale(2);
        middle->setRotation(20);
        middle->setScale(0.5f);
        leaf->setRotation(30);
        leaf->setScale(4);
        root->addChild(middle.get());
        middle->addChild(leaf.get());
    }
    // No frames run in this fixture, so the references the created nodes left in the autorelease
    // pool are dropped by hand.
    void TearDown() override { stage::AutoreleasePool::getInstance().clear(); }
    stage::RefPtr<stage::Node> root = stage::Node::create();
    stage::RefPtr<stage::Node> middle = stage::Node::create();
    stage::RefPtr<stage::Node> leaf = stage::Node::create();
};

TEST_F(ChainConversions, RotationsAndScalesAddUpAlongTheParents) {
    EXPECT_FLOAT_EQ(kartoval::convertToWorldRotation(leaf.get(), 5), 65);
    EXPECT_FLOAT_EQ(kartoval::convertToNodeRotation(leaf.get(), 65), 5);
    // The ancestor's own rotation is left out: 5 + 30 + 20 = 55, without root's 10. The scale
    // below works alike, 3 * 4 * 0.5 = 6, without root's 2.
    EXPECT_FLOAT_EQ(kartoval::convertToAncestorRotation(leaf.get(), root.get(), 5), 55);
    EXPECT_FLOAT_EQ(kartoval::convertToWorldScale(leaf.get(), 3), 12);
    EXPECT_FLOAT_EQ(kartoval::convertToNodeScale(leaf.get(), 12), 3);
    EXPECT_FLOAT_EQ(kartoval::convertToAncestorScale(leaf.get(), root.get(), 3), 6);
}

TEST_F(ChainConversions, NoNodeOrTheNodeAsItsOwnAncestorLeavesTheInput) {
    EXPECT_EQ(kartoval::convertToWorldRotation(nullptr, 5), 5);
    EXPECT_EQ(kartoval::convertToNodeRotation(nullptr, 5), 5);
    EXPECT_EQ(kartoval::convertToWorldScale(nullptr, 5), 5);
    EXPECT_EQ(kartoval::convertToNodeScale(nullptr, 5), 5);
    // With the node as its own ancestor the walk has no steps, so not even leaf's rotation of 30
    // or scale of 4 is applied.
    EXPECT_EQ(kartoval::convertToAncestorRotation(leaf.get(), leaf.get(), 5), 5);
    EXPECT_EQ(kartoval::convertToAncestorScale(leaf.get(), leaf.get(), 5), 5);
}

TEST_F(ChainConversions, AnAncestorOffTheChainStopsAtTheRootWithALogLine) {
    const stage::RefPtr<stage::Node> stranger = stage::Node::create();
    stage::LogCapture log;
    // The walk never meets stranger, so root is counted too: 4 * 0.5 * 2 = 4, where stopping below
    // root would give 2. The rotation likewise reaches 60 and not 50.
    EXPECT_FLOAT_EQ(kartoval::convertToAncestorScale(leaf.get(), stranger.get(), 1), 4);
    EXPECT_FLOAT_EQ(kartoval::convertToAncestorRotation(leaf.get(), stranger.get(), 0), 60);
    EXPECT_TRUE(log.contains("not on the node's chain"));
}

TEST_F(ChainConversions, AZeroScaleOnTheChainLeavesTheLengthWithALogLine) {
    middle->setScale(0);
    stage::LogCapture log;
    // One zero makes the product of the chain zero, and the length comes back whole, not partly
    // divided by leaf's 4, which would give 3.
    EXPECT_EQ(kartoval::convertToNodeScale(leaf.get(), 12), 12);
    EXPECT_TRUE(log.contains("scale of 0"));
}

} // namespace
