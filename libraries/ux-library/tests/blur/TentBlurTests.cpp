/*
 * Compares tentBlur1D with a slow reference blur, and checks how settings are limited and how
 * transpose rearranges pixels. imageOf wraps RGBA bytes in an image, tentBlur1D changes that image
 * in place, and the tests read the bytes back. The reference goes from modelBlur through blurLines
 * to modelLine, which repeats the integer rounding of the real blur, so results are compared for
 * exact equality and not within a tolerance.
 */
#include "UXTentBlur1D.h"
#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/render/Image.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>; // RGBA rows

stage::RefPtr<stage::Image> imageOf(const Pixels& pixels, int width, int height) {
    auto* image = new stage::Image();
    stage::RefPtr<stage::Image> held(image);
    // The new image starts with one reference and the RefPtr adds a second; releasing the first
    // leaves the RefPtr as sole owner, so the image is freed with it.
    image->release();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
    return held;
}

Pixels uniform(int width, int height, uint8_t value, uint8_t alpha = 255) {
    Pixels pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {value, value, value, alpha});
    }
    return pixels;
}

uint8_t red(const stage::Image& image, int x, int y) {
    // Rows follow each other at four bytes per pixel: in an image 8 wide, (3, 7) starts at byte 4
    // * (7 * 8 + 3) = 236.
    return image.getData()[4 * (y * image.getWidth() + x)];
}

// The tent blur of one channel of one line, summed pixel by pixel over the
// kernel: the model the running sums must agree with.
std::vector<uint8_t> modelLine(const std::vector<uint8_t>& line, unsigned radius) {
    // Signed copies, because i + d goes below zero near the start of the line and must compare as
    // negative.
    const int r = static_cast<int>(radius), n = static_cast<int>(line.size());
    std::vector<uint8_t> out(line.size());
    for (int i = 0; i < n; ++i) {
        uint32_t sum = 0, weights = 0;
        for (int d = -r; d <= r; ++d) {
            // Positions outside the line add neither value nor weight, so the ends are averaged
            // over what exists. With radius 1 the weights are 1, 2, 1 and sum to 4 inside, but
            // only to 3 at an end.
            if (i + d >= 0 && i + d < n) {
                const uint32_t weight = static_cast<uint32_t>(r + 1 - std::abs(d));
                sum += weight * line[static_cast<std::size_t>(i + d)];
                weights += weight;
            }
        }
        // Division by the weights is done as a multiplication by a truncated 2^24 / weights. White
        // at an end gives 765 * 5592405, which shifts down to 254, while a weight sum of 4 divides
        // exactly and keeps 255. The product is at most 255 * 2^24, so it fits in 32 bits.
        out[static_cast<std::size_t>(i)] =
            static_cast<uint8_t>((sum * ((1u << 24) / weights)) >> 24);
    }
    return out;
}

// Blurs `count` lines of `length` pixels of one channel, `passes` times each:
// pixel k of line j lies at start(j) + k * stride (in pixels).
template <typename Start>
void blurLines(Pixels& pixels, int channel, int count, int length, int stride, Start start,
               unsigned radius, unsigned passes) {
    for (int j = 0; j < count; ++j) {
        const auto index = [&](int k) {
            return static_cast<std::size_t>(4 * (start(j) + k * stride) + channel);
        };
        // The line is copied out, blurred and then written back, so every average within a pass
        // sees values from before that pass.
        std::vector<uint8_t> line;
        for (int k = 0; k < length; ++k) {
            line.push_back(pixels[index(k)]);
        }
        for (unsigned p = 0; p < passes; ++p) {
            line = modelLine(line, radius);
        }
        for (int k = 0; k < length; ++k) {
            pixels[index(k)] = line[static_cast<std::size_t>(k)];
        }
    }
}

// Rows then columns, each `passes` times, channel by channel.
Pixels modelBlur(Pixels pixels, int width, int height, unsigned radius, unsigned passes) {
    // All row passes come before the column passes. The order matters for an exact comparison,
    // because each pass truncates its results.
    for (int c = 0; c < 3; ++c) {
        blurLines(
            pixels, c, height, width, 1, [&](int row) { return row * width; }, radius, passes);
        blurLines(
            pixels, c, width, height, width, [](int column) { return column; }, radius, passes);
    }
    // Alpha is not blurred; it is set to opaque whatever the input held.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

TEST(TentBlur, UniformWhiteLosesALittleAtTheEdgesOnly) {
    auto image = imageOf(uniform(8, 8, 255), 8, 8);
    ux::image::tentBlur1D(image.get(), 1, 1);
    EXPECT_EQ(red(*image, 3, 3), 255);
    EXPECT_EQ(red(*image, 0, 3), 254); // 2^24 / 3 is truncated
    EXPECT_EQ(red(*image, 3, 7), 254);
    // A corner is cut twice: 255 becomes 254 in the rows, and 3 * 254 over a weight of 3 becomes
    // 253 in the columns.
    EXPECT_EQ(red(*image, 0, 0), 253);
    EXPECT_EQ(red(*image, 7, 7), 253);

    // The weights of radius 2 sum to 9, which does not divide 2^24, so here even the middle loses
    // one in each direction.
    auto wider = imageOf(uniform(12, 12, 255), 12, 12);
    ux::image::tentBlur1D(wider.get(), 2, 1);
    EXPECT_EQ(red(*wider, 6, 6), 253) << "254 after the rows, 253 after the columns";
}

TEST(TentBlur, ASinglePointSpreadsIntoATent) {
    Pixels pixels = uniform(5, 5, 0);
    pixels[4 * (2 * 5 + 2)] = 255;
    auto image = imageOf(pixels, 5, 5);
    ux::image::tentBlur1D(image.get(), 1, 1);
    // The rows turn 255 into 63, 127, 63 (a quarter, a half, a quarter, truncated). The columns
    // then turn 127 into 31, 63, 31 and each 63 into 15, 31, 15.
    const int expected[5][5] = {{0, 0, 0, 0, 0},
                                {0, 15, 31, 15, 0},
                                {0, 31, 63, 31, 0},
                                {0, 15, 31, 15, 0},
                                {0, 0, 0, 0, 0}};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(red(*image, x, y), expected[y][x]) << x << "," << y;
        }
    }
}

TEST(TentBlur, EveryPixelEndsOpaque) {
    auto image = imageOf(uniform(6, 7, 100, 17), 6, 7);
    ux::image::tentBlur1D(image.get(), 1, 2);
    for (std::size_t i = 3; i < image->getDataLen(); i += 4) {
        ASSERT_EQ(image->getData()[i], 255);
    }
}

// Random pictures, sizes, radii and passes against the summing model.
TEST(TentBlur, RunningSumsAgreeWithTheKernelSummedOut) {
    // The fixed seed makes every run draw the same cases, so a failure can be repeated.
    std::mt19937 random(13);
    for (int trial = 0; trial < 40; ++trial) {
        const int width = std::uniform_int_distribution<int>(3, 70)(random);
        const int height = std::uniform_int_distribution<int>(3, 50)(random);
        const unsigned maxRadius = ux::image::maxTentBlurRadius(width, height);
        // Only radii that fit are drawn, which keeps clamping out of the comparison. Radius 0 is
        // included: its kernel is one pixel of weight 1 and leaves colours as they are.
        const unsigned radius = std::uniform_int_distribution<unsigned>(0, maxRadius)(random);
        const unsigned passes = std::uniform_int_distribution<unsigned>(1, 3)(random);
        Pixels pixels(static_cast<std::size_t>(4 * width * height));
        for (uint8_t& p : pixels) {
            p = static_cast<uint8_t>(random());
        }
        auto image = imageOf(pixels, width, height);
        ux::image::tentBlur1D(image.get(), radius, passes);
        const Pixels expected = modelBlur(pixels, width, height, radius, passes);
        ASSERT_EQ(Pixels(image->getData(), image->getData() + image->getDataLen()), expected)
            << width << " x " << height << " radius " << radius << " passes " << passes;
    }
}

// A radius that does not fit, or counts that went negative in the caller,
// are cut down with a log line: never an abort, never four billion passes.
TEST(TentBlur, UnusableSettingsAreCutDownAndLogged) {
    struct Case {
        // The wide signed type holds both -3 and UINT_MAX without wrapping.
        int64_t radius, passes;
        unsigned usableRadius, usablePasses;
    };
    for (const Case& c : {Case{2, 1, 1, 1}, Case{1, 1, 1, 1}, Case{-3, 2, 0, 2}, Case{1, -1, 1, 0},
                          Case{INT_MAX, INT_MAX, 1, ux::image::maxTentBlurPasses},
                          Case{UINT_MAX, 40, 1, ux::image::maxTentBlurPasses}}) {
        stage::LogCapture log;
        const ux::image::TentBlurSettings settings =
            ux::image::clampTentBlur(5, 9, c.radius, c.passes);
        EXPECT_EQ(settings.radius, c.usableRadius) << c.radius;
        EXPECT_EQ(settings.passes, c.usablePasses) << c.passes;
        // The unsigned results widen to int64_t in these comparisons, so -3 differs from 0 as
        // intended. A log line is expected exactly when a setting was changed.
        const bool changed = c.radius != c.usableRadius || c.passes != c.usablePasses;
        EXPECT_EQ(log.contains("cut to radius"), changed) << c.radius << " " << c.passes;
    }

    // Width 5 takes radius 1 (kernel 3) but not 2 (kernel 5): radius 2 blurs as 1.
    Pixels pixels = uniform(5, 5, 0);
    pixels[4 * (2 * 5 + 2)] = 255;
    auto asked = imageOf(pixels, 5, 5);
    auto fitting = imageOf(pixels, 5, 5);
    stage::LogCapture log;
    // The excessive pass count is cut to maxTentBlurPasses, so both images get the same radius and
    // passes and must match in all 5 * 5 * 4 = 100 bytes.
    ux::image::tentBlur1D(asked.get(), 2, UINT_MAX);
    ux::image::tentBlur1D(fitting.get(), 1, ux::image::maxTentBlurPasses);
    EXPECT_TRUE(log.contains("cut to radius 1"));
    EXPECT_EQ(Pixels(asked->getData(), asked->getData() + 100),
              Pixels(fitting->getData(), fitting->getData() + 100));
}

TEST(TentBlur, TinyOrEmptyImagesAreLeftAlone) {
    stage::LogCapture log;
    ux::image::tentBlur1D(nullptr, 1, 1);
    stage::RefPtr<stage::Image> empty(new stage::Image());
    empty->release();
    ux::image::tentBlur1D(empty.get(), 1, 1);
    auto line = imageOf(uniform(9, 1, 40, 7), 9, 1);
    ux::image::tentBlur1D(line.get(), 1, 1);
    // The alpha of 7 is the witness: had the blur processed this one-row image, it would now be
    // 255.
    EXPECT_EQ(line->getData()[3], 7) << "untouched";
    // 2 x 2 fits only radius 0: copied, made opaque.
    auto small = imageOf(uniform(2, 2, 40, 7), 2, 2);
    ux::image::tentBlur1D(small.get(), 3, 1);
    EXPECT_EQ(red(*small, 1, 1), 40);
    EXPECT_EQ(small->getData()[3], 255);
}

TEST(Transpose, SwapsRowsAndColumnsAndBack) {
    const std::vector<uint32_t> row{1, 2, 3, 4, 5, 6, 7};
    std::vector<uint32_t> column(row.size());
    ux::image::transpose(row.data(), column.data(), 7, 1);
    EXPECT_EQ(column, row) << "one row of 7 is 7 rows of 1";

    std::mt19937 random(7);
    for (auto [width, height] :
         {std::pair{1u, 40u}, {16u, 16u}, {17u, 33u}, {70u, 45u}, {480u, 320u}}) {
        std::vector<uint32_t> source(std::size_t{width} * height);
        for (uint32_t& p : source) {
            p = random();
        }
        std::vector<uint32_t> transposed(source.size()), back(source.size());
        ux::image::transpose(source.data(), transposed.data(), width, height);
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                // The pixel at (x, y) moves to row x, column y of an image that is height wide.
                // For 17 x 33, (2, 5) goes from index 5 * 17 + 2 = 87 to 2 * 33 + 5 = 71.
                ASSERT_EQ(transposed[std::size_t{x} * height + y],
                          source[std::size_t{y} * width + x]);
            }
        }
        // The dimensions are swapped for the way back, since the transposed image is height wide
        // and width high.
        ux::image::transpose(transposed.data(), back.data(), height, width);
        EXPECT_EQ(back, source) << width << " x " << height;
    }
}

} // namespace
