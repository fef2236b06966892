#include "../../../../tools/stage-snapshot/DemoScenes.h"
#include "UXScreenCapture.h"
#include "UXTentBlur1D.h"
#include "render/SceneFixture.h"
#include "render/SnapshotPath.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Sprite.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using uxtest::snapshotPath;

class BlurredCaptureTest : public stagetest::SceneTest {
protected:
    // Shows the blurred capture of what the scene holds now, full screen,
    // and returns the frame drawn with it.
    stage::RefPtr<stage::Image> showBlurred(int radius, int passes) {
        frame();
        stage::Sprite* blurred = ux::captureBlurredScreenInPoints(1, radius, passes);
        EXPECT_NE(blurred, nullptr);
        if (blurred == nullptr) {
            return nullptr;
        }
        scene->removeAllChildren();
        blurred->setAnchorPoint({0, 0});
        scene->addChild(blurred);
        return frame();
    }
};

// What radius 8 in two passes does to a step from 0 to 255 at x = 240, in
// exact arithmetic: the tent kernel convolved with itself spreads the edge
// over 16 pixels each side.
double modelEdge(int x) {
    std::vector<double> tent;
    for (int d = -8; d <= 8; ++d) {
        tent.push_back((9.0 - std::abs(d)) / 81.0);
    }
    double white = 0;
    for (int a = -8; a <= 8; ++a) {
        for (int b = -8; b <= 8; ++b) {
            if (x + a + b >= 240) {
                white +=
                    tent[static_cast<std::size_t>(a + 8)] * tent[static_cast<std::size_t>(b + 8)];
            }
        }
    }
    return 255 * white;
}

// Gradient energy: the sum of squared steps between horizontal neighbours,
// which a blur of width n cuts by about n for every edge.
double gradientEnergy(const stage::Image& image) {
    double energy = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 1; x < image.getWidth(); ++x) {
            const double step = static_cast<double>((image.pixelAt(x, y) >> 16) & 0xff) -
                                static_cast<double>((image.pixelAt(x - 1, y) >> 16) & 0xff);
            energy += step * step;
        }
    }
    return energy;
}

double meanGreen(const stage::Image& image) {
    double total = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            total += static_cast<double>((image.pixelAt(x, y) >> 16) & 0xff);
        }
    }
    return total / (image.getWidth() * image.getHeight());
}

// A straight edge, black on the left and white from x = 240, blurred at
// radius 8 in two passes and measured across: every pixel follows the exact
// convolution, less what the four truncating passes lose (at most one level
// each), and nothing beyond 16 pixels of the edge changes but that loss.
TEST_F(BlurredCaptureTest, AnEdgeSpreadsSixteenPixelsEachSideAtRadiusEightTwice) {
    stage::ColorLayer* white = stage::ColorLayer::create({255, 255, 255, 255}, 240, 320);
    white->setPosition({240, 0});
    scene->addChild(white);
    const stage::RefPtr<stage::Image> image = showBlurred(8, 2);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->saveToFile(snapshotPath("ux-render-blurred-edge.png").string()));

    for (float y : {100.0f, 160.0f, 220.0f}) { // rows clear of the top and bottom edges
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_EQ(at(*image, 223, y).r, 0) << "17 pixels left of the edge: untouched";
        EXPECT_EQ(at(*image, 256, y).r, at(*image, 400, y).r) << "16 pixels right: flat";
        EXPECT_GE(at(*image, 400, y).r, 251);
        for (int x = 220; x <= 260; ++x) {
            const stage::Color4B c = at(*image, static_cast<float>(x), y);
            const double expected = modelEdge(x);
            EXPECT_LE(c.r, expected + 0.5) << "at " << x;
            EXPECT_GE(c.r, expected - 4.5) << "at " << x;
            EXPECT_EQ(c.r, c.g);
            EXPECT_EQ(c.r, c.b);
            EXPECT_EQ(c.a, 255);
        }
    }
}

// The table-like demo screen behind a dialog, sharp and blurred, written to
// PNG to be looked at: the blur keeps the screen's mean colour (within the
// truncation) and cuts the sharpness of its edges many times over.
TEST_F(BlurredCaptureTest, TheDemoTableBlurred) {
    director().replaceScene(stagedemo::buildTableScene());
    frame();
    scene = director().getRunningScene();
    const stage::RefPtr<stage::Image> sharp = frame();
    ASSERT_TRUE(sharp->saveToFile(snapshotPath("ux-render-table-sharp.png").string()));
    const stage::RefPtr<stage::Image> image = showBlurred(8, 2);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->saveToFile(snapshotPath("ux-render-table-blurred.png").string()));
    EXPECT_LT(gradientEnergy(*image), gradientEnergy(*sharp) / 8);
    EXPECT_NEAR(meanGreen(*image), meanGreen(*sharp) - 2, 2.5);
}

} // namespace
