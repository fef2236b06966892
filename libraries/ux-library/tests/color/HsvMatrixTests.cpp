/*
 * Checks the colour matrices by sending sample colours through them, and checks that HsvProtocol
 * combines them in the right order and rebuilds only what was changed. Setters merely mark work,
 * updateMatrix does it, and getHsvMatrix shows the last built product; the tests therefore call
 * updateMatrix before they read a new result. Colours are compared within small tolerances because
 * the matrices hold floats.
 */
#include "UXHsvProtocol.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace ux {

// How a failed comparison shows what the next update would rebuild.
std::ostream& operator<<(std::ostream& out, const HsvProtocol::Rebuilds& r) {
    // Defined in the type's own namespace, where GoogleTest finds it by argument-dependent lookup
    // when it prints a failed comparison.
    return out << "hue " << r.hue << ", saturation " << r.saturation << ", brightness "
               << r.brightness << ", contrast " << r.contrast << ", product " << r.product;
}

} // namespace ux

namespace {

using Rgb = std::array<float, 3>;

Rgb through(const stage::Mat4& m, Rgb c) {
    Rgb out;
    ux::transformRGB(m, c[0], c[1], c[2], out[0], out[1], out[2]);
    return out;
}

void expectNear(Rgb actual, Rgb expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }
}

float luminance(Rgb c) {
    // The weights sum to 1, so a grey has its own value as luminance.
    return 0.3086f * c[0] + 0.6094f * c[1] + 0.082f * c[2];
}

using Rebuilds = ux::HsvProtocol::Rebuilds;

TEST(HsvMatrix, FreshSettingsGiveTheIdentity) {
    ux::HsvProtocol hsv;
    hsv.updateMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(hsv.getHsvMatrix().m[i], stage::Mat4::identity().m[i], 1e-6f) << i;
    }
}

struct Sample {
    const char* what;
    stage::Mat4 matrix;
    Rgb in, out;
};

TEST(HsvMatrix, SampleValues) {
    // Saturation 0.5 mixes a colour equally with its luminance: red gives 0.5 + 0.1543 = 0.6543
    // and 0.1543 elsewhere. Contrast scales the distance from 0.5, so 0.2 becomes 0.35 at factor
    // 0.5 and -0.1 at factor 2. The shear adds to blue only: 0.1 + 0.5 * 0.2 + 0.25 * 0.4 = 0.3.
    const std::vector<Sample> samples{
        {"saturation 0", ux::createSaturationMatrix(0), {1, 0, 0}, {0.3086f, 0.3086f, 0.3086f}},
        {"saturation 0.5",
         ux::createSaturationMatrix(0.5f),
         {1, 0, 0},
         {0.6543f, 0.1543f, 0.1543f}},
        {"brightness 0.2, not clamped",
         ux::createBrightnessMatrix(0.2f),
         {0.1f, 0.5f, 0.9f},
         {0.3f, 0.7f, 1.1f}},
        {"contrast 0.5", ux::createContrastMatrix(0.5f), {0.2f, 0.5f, 0.8f}, {0.35f, 0.5f, 0.65f}},
        {"contrast per channel",
         ux::createContrastMatrix(0.5f, 1, 2),
         {0.2f, 0.2f, 0.2f},
         {0.35f, 0.2f, -0.1f}},
        {"hue 120", ux::createHueMatrix(120), {1, 0, 0}, {-0.3008f, 0.6992f, -0.3008f}},
        {"hue 30", ux::createHueMatrix(30), {1, 0, 0}, {0.7551f, 0.1778f, -0.3996f}},
        {"hue 360", ux::createHueMatrix(360), {0.2f, 0.4f, 0.9f}, {0.2f, 0.4f, 0.9f}},
        {"shear", ux::createShearZMatrix(0.5f, 0.25f), {0.2f, 0.4f, 0.1f}, {0.2f, 0.4f, 0.3f}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.what);
        // The expected values are written to four decimals, so the tolerance has to be wider than
        // in the tests that compute theirs.
        expectNear(through(sample.matrix, sample.in), sample.out, 2e-4f);
    }
}

TEST(HsvMatrix, HueKeepsLuminanceAndGreys) {
    const std::vector<Rgb> colours{{1, 0, 0}, {0.2f, 0.7f, 0.1f}, {0.9f, 0.3f, 0.6f}, {0, 0, 1}};
    for (float degrees : {-90.0f, 17.0f, 45.0f, 120.0f, 200.0f, 359.0f}) {
        const stage::Mat4 hue = ux::createHueMatrix(degrees);
        for (const Rgb& colour : colours) {
            // This holds only because results are not clamped: a strongly turned colour may have
            // negative channels, and cutting them off would change the sum.
            EXPECT_NEAR(luminance(through(hue, colour)), luminance(colour), 1e-5f) << degrees;
        }
        expectNear(through(hue, {0.4f, 0.4f, 0.4f}), {0.4f, 0.4f, 0.4f}, 1e-5f);
    }
}

TEST(HsvMatrix, TheProductAppliesHueSaturationBrightnessThenContrast) {
    ux::HsvProtocol hsv;
    hsv.setHue(30);
    hsv.setSaturation(0.5f);
    hsv.setBrightness(0.1f);
    hsv.setContrast(0.8f);
    hsv.updateMatrix();
    // Applying the single matrices one after another gives the reference for the product. Order
    // shows in the result: 0.5 with brightness 0.1 and then contrast 0.8 gives 0.58, the other way
    // round 0.6.
    Rgb expected = through(ux::createHueMatrix(30), {0.9f, 0.2f, 0.4f});
    expected = through(ux::createSaturationMatrix(0.5f), expected);
    expected = through(ux::createBrightnessMatrix(0.1f), expected);
    expected = through(ux::createContrastMatrix(0.8f), expected);
    expectNear(through(hsv.getHsvMatrix(), {0.9f, 0.2f, 0.4f}), expected, 1e-5f);
}

TEST(HsvMatrix, RebuildsOnlyWhatChanged) {
    ux::HsvProtocol hsv;
    EXPECT_EQ(hsv.pendingRebuilds(), (Rebuilds{true, true, true, true, true}))
        << "the first update builds everything";
    hsv.updateMatrix();
    EXPECT_EQ(hsv.pendingRebuilds(), Rebuilds{});
    // Saturation 1 and brightness 0 are the starting values, so these calls change nothing.
    hsv.setSaturation(1);
    hsv.setBrightness(0);
    EXPECT_EQ(hsv.pendingRebuilds(), Rebuilds{}) << "unchanged values mark nothing";

    hsv.setSaturation(0);
    EXPECT_EQ(hsv.pendingRebuilds(), (Rebuilds{.saturation = true, .product = true}));
    // The element still belongs to the last built product, the identity, although saturation is
    // already set to 0.
    EXPECT_NEAR(hsv.getHsvMatrix().m[1], 0, 1e-6f) << "setters build nothing";
    hsv.setSaturation(1);
    hsv.setSaturation(0);
    hsv.updateMatrix();
    EXPECT_EQ(hsv.pendingRebuilds(), Rebuilds{});
    // At saturation 0 this element is the share of red in the green output, which equals red's
    // luminance weight.
    EXPECT_NEAR(hsv.getHsvMatrix().m[1], 0.3086f, 1e-6f);

    // Away and back to the built value before a draw: the next update still
    // rebuilds the saturation matrix and the product, and they are right.
    hsv.setSaturation(0.25f);
    // The mark stays because a setter compares with the current setting, not with the value the
    // matrix was built from.
    hsv.setSaturation(0);
    EXPECT_EQ(hsv.pendingRebuilds(), (Rebuilds{.saturation = true, .product = true}));
    hsv.setContrast(0.5f);
    hsv.updateMatrix();
    EXPECT_EQ(hsv.pendingRebuilds(), Rebuilds{});
    // Red becomes the grey 0.3086, and contrast 0.5 then moves it to 0.4043, which confirms that
    // both pending changes reached the product.
    expectNear(through(hsv.getHsvMatrix(), {1, 0, 0}),
               through(ux::createContrastMatrix(0.5f),
                       through(ux::createSaturationMatrix(0), {1, 0, 0})),
               1e-5f);
}

} // namespace
