/*
 * Short strings are rasterised through the one TextRasterizer and judged by their pixels: most
 * tests call draw, reduce the image to its box of ink with inkBox and compare that box with loose
 * bounds or a few exact colours. Two tests leave the rasterizer out and compare the mask functions
 * behind outline and shadow with slow, plain versions of the same sums. The rasterizer, its open
 * fonts, its shared pictures and the resources folder live for the whole process, so a test that
 * changes them has to put them back, and one that counts drawings has to count from a value read
 * beforehand.
 */
#include "render/TextMask.h"
#include "stage/base/Log.h"
#include "stage/platform/Resources.h"
#include "stage/render/Image.h"
#include "stage/render/TextRasterizer.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using stage::HorizontalAlignment;
using stage::TextRasterizer;
using stage::TextStyle;
using stage::VerticalAlignment;

// The box of pixels whose alpha passes the threshold, in image pixels (y down).
struct Box {
    // The minimum starts above any real coordinate and the maximum below 0, so the first pixel
    // found sets all four. An untouched box keeps maxX at -1, which is what empty() looks for.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
    // Both edges are inside the box, hence the + 1: ink from column 3 to column 5 is 3 wide. The
    // result means nothing for an empty box, so check empty() first.
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// A pixel's alpha is its lowest byte. At the default threshold of 128, pixels covered by less than
// about half do not count, so the faint smoothed rim of a glyph does not widen the box.
Box inkBox(const stage::Image& image, uint8_t threshold = 128) {
    Box box;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if ((image.pixelAt(x, y) & 0xff) >= threshold) {
                box.minX = std::min(box.minX, x);
                box.minY = std::min(box.minY, y);
                box.maxX = std::max(box.maxX, x);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

// The result is null when there is nothing to draw or no font can be opened, so a test that may
// meet either has to check before it reads pixels.
stage::RefPtr<stage::Image> draw(const std::string& text, const TextStyle& style, float scale = 1) {
    return TextRasterizer::getInstance().rasterize(text, style, scale);
}

TEST(Text, DrawsTheTextInItsColour) {
    TextStyle style;
    style.fontSize = 20;
    style.textColor = {255, 200, 0, 255};
    auto image = draw("Hello", style);
    ASSERT_NE(image, nullptr);
    const Box box = inkBox(*image);
    // The sizes below are only meaningful once some ink was found, so the test stops here
    // otherwise.
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.width(), 30);
    EXPECT_GT(box.height(), 10);
    EXPECT_LE(box.height(), 24);
    bool sawColour = false;
    for (int x = box.minX; x <= box.maxX && !sawColour; ++x) {
        for (int y = box.minY; y <= box.maxY; ++y) {
            // Pixels on a glyph's rim are blended, so a single fully covered pixel is enough. Red,
            // green, blue and alpha lie from the high byte to the low one: 255, 200, 0, 255 reads
            // as ffc800ff.
            sawColour = sawColour || image->pixelAt(x, y) == 0xffc800ffu;
        }
    }
    EXPECT_TRUE(sawColour);
}

TEST(Text, ContentScaleMultipliesThePixels) {
    TextStyle style;
    style.fontSize = 16;
    auto one = draw("Scale", style, 1);
    auto two = draw("Scale", style, 2);
    // Image sizes are whole pixels, and one pixel of rounding at scale 1 already counts twice
    // after the doubling, so a difference of 4 is allowed.
    EXPECT_NEAR(two->getWidth(), one->getWidth() * 2, 4);
    EXPECT_NEAR(two->getHeight(), one->getHeight() * 2, 4);
}

TEST(Text, AlignsWithinTheArea) {
    TextStyle style;
    style.fontSize = 14;
    style.area = {200, 60};
    struct Case {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        bool left, right, top, bottom; // which edges the ink is near
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, true, false, true, false},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, false, true, false, true},
        {HorizontalAlignment::Center, VerticalAlignment::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        auto image = draw("Mid", style);
        // With both sides of the area given, the image is exactly the area, whatever the text
        // needs. The edge checks below rely on it: 190 and 50 are 10 pixels short of the right and
        // bottom edges.
        ASSERT_EQ(image->getWidth(), 200);
        ASSERT_EQ(image->getHeight(), 60);
        const Box box = inkBox(*image);
        // Each edge is checked both ways: ink aligned left must be near the left edge and must
        // also stay clear of the right one.
        EXPECT_EQ(box.minX < 10, c.left);
        EXPECT_EQ(box.maxX > 190, c.right);
        EXPECT_EQ(box.minY < 10, c.top);
        EXPECT_EQ(box.maxY > 50, c.bottom);
        // Only the centred case gets here. The height has the looser tolerance because no letter
        // of "Mid" goes below the baseline, so its ink need not lie in the middle of its line.
        if (!c.left && !c.right) {
            EXPECT_NEAR((box.minX + box.maxX) / 2.0, 100, 4);
            EXPECT_NEAR((box.minY + box.maxY) / 2.0, 30, 6);
        }
    }
}

TEST(Text, WrapsAtSpacesWithinTheAreaWidth) {
    TextStyle style;
    style.fontSize = 14;
    auto oneLine = draw("many words here", style);
    // A width of 70 with a height of 0 fixes only the width: the image is expected to grow
    // downwards by as many lines as the wrapping needs.
    style.area = {70, 0};
    auto wrapped = draw("many words here", style);
    EXPECT_EQ(wrapped->getWidth(), 70);
    // Twice the height of the unwrapped image means that at least one break was made.
    EXPECT_GE(wrapped->getHeight(), oneLine->getHeight() * 2);
    EXPECT_LE(inkBox(*wrapped).maxX, 69);
}

TEST(Text, ShrinksToFitTheArea) {
    TextStyle style;
    style.fontSize = 30;
    style.area = {60, 20};
    style.shrinkToFit = true;
    float used = 0;
    // The last argument hands back the font size that was settled on, which has to be below the 30
    // asked for.
    auto image = TextRasterizer::getInstance().rasterize("Shrinking", style, 1, &used);
    ASSERT_NE(image, nullptr);
    EXPECT_LT(used, 30);
    const Box box = inkBox(*image);
    EXPECT_GE(box.minX, 0);
    EXPECT_LT(box.maxX, 60);
}

TEST(Text, OutlineSurroundsTheGlyphsInItsColour) {
    TextStyle style;
    style.fontSize = 20;
    auto plain = draw("O", style);
    style.outline = true;
    style.outlineSize = 3;
    style.outlineColor = {0, 0, 255, 255};
    auto outlined = draw("O", style);
    const Box plainBox = inkBox(*plain);
    const Box box = inkBox(*outlined);
    // An outline of 3 adds 3 pixels on the left and 3 on the right, 6 in all, give or take the
    // smoothed rims.
    EXPECT_NEAR(box.width(), plainBox.width() + 6, 2);
    // the outermost ink is the outline's blue
    const uint32_t edge = outlined->pixelAt(box.minX + 1, (box.minY + box.maxY) / 2);
    // The shift binds tighter than the mask, so this drops the alpha byte and compares red, green
    // and blue alone. The pixel was taken from the middle row, where the side of the O is, one
    // column in from the rim.
    EXPECT_EQ(edge >> 8 & 0xffffff, 0x0000ffu);
}

TEST(Text, ShadowFallsAtItsOffset) {
    TextStyle style;
    style.fontSize = 20;
    style.textColor = {255, 255, 255, 255};
    style.shadow = true;
    style.shadowColor = {255, 0, 0, 255};
    // The offset counts y upwards while image rows count downwards, so -4 moves the shadow 4 rows
    // further down.
    style.shadowOffset = {4, -4}; // right and down on the screen
    auto image = draw("I", style);
    const Box box = inkBox(*image);
    // bottom-right of the ink is shadow red, top-left is the white text
    const uint32_t bottomRight = image->pixelAt(box.maxX - 1, box.maxY - 1);
    // The shadow is the same glyph moved 4 pixels right and down. The first rows and columns of
    // ink can therefore only be text, and the last ones only shadow.
    const uint32_t topLeft = image->pixelAt(box.minX + 1, box.minY + 1);
    EXPECT_EQ(bottomRight >> 8, 0xff0000u);
    EXPECT_EQ(topLeft >> 8, 0xffffffu);
}

TEST(Text, VietnameseDiacriticsHaveGlyphs) {
    TextStyle style;
    style.fontSize = 24;
    const std::string words = "Tiếng Việt: Đặt cược, Thắng!";
    const auto codepoints = TextRasterizer::decodeUtf8(words);
    // The words are counted in code points, not bytes: 5 + 1 + 5 + 1 + 3 + 1 + 5 + 1 + 6 = 28, the
    // ones being spaces. Each accented letter has to be a single code point in this source for the
    // count to hold, so keep an editor from splitting them into letter and marks.
    EXPECT_EQ(codepoints.size(), 28u);
    EXPECT_EQ(codepoints[2], U'ế');
    auto image = draw("ệ", style);
    auto plain = draw("e", style);
    // the dot below and the circumflex make the ink taller than a plain e
    EXPECT_GT(inkBox(*image).height(), inkBox(*plain).height() + 4);
}

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
    // Three kinds of damage: c3 opens a two-byte sequence but a plain b follows, e1 80 is a
    // three-byte sequence cut short, and ed a0 80 spells the surrogate d800, which UTF-8 does not
    // allow.
    const std::string broken = std::string("a") + char(0xc3) + "b" + char(0xe1) + char(0x80) +
                               char(0xed) + char(0xa0) + char(0x80);
    const auto codepoints = TextRasterizer::decodeUtf8(broken);
    // How many replacement characters one broken sequence gives is left open, so the size has only
    // a lower bound and the end is checked through back().
    ASSERT_GE(codepoints.size(), 4u);
    EXPECT_EQ(codepoints[0], U'a');
    EXPECT_EQ(codepoints[1], U'\xfffd');
    // The stray lead byte must not swallow the good character after it.
    EXPECT_EQ(codepoints[2], U'b');
    EXPECT_EQ(codepoints.back(), U'\xfffd');
    TextStyle style;
    EXPECT_NE(draw(broken, style), nullptr);
}

TEST(Text, MissingFontFallsBackToTheDefaultWithAWarning) {
    // The capture has to exist before the drawing, or the warning would be logged outside it.
    stage::LogCapture log;
    TextStyle style;
    style.fontFile = "no-such-font.ttf";
    auto image = draw("Fallback", style);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(inkBox(*image).empty());
    EXPECT_TRUE(log.contains("no-such-font.ttf"));
}

TEST(Text, TheDefaultFontComesFromTheResourcesFolderWhereverItIs) {
    // A program moved with its resources: the font is read from the new place.
    namespace fs = std::filesystem;
    // The real path has to be read before the folder changes, since it is the source of the copy
    // below.
    const std::string original = TextRasterizer::defaultFontFile();
    const fs::path moved = fs::temp_directory_path() / "stage-moved-resources";
    fs::create_directories(moved / "stage" / "fonts");
    // The folder under the temporary directory has a fixed name, so a copy left by an interrupted
    // run may still be there and is overwritten.
    fs::copy_file(original, moved / "stage" / "fonts" / "DejaVuSans.ttf",
                  fs::copy_options::overwrite_existing);
    stage::setResourcesFolder(moved.string());
    // A font that is already open would go on serving the text without its file being looked up
    // again, so the fonts are closed after each change of folder.
    TextRasterizer::getInstance().closeFonts();
    EXPECT_EQ(TextRasterizer::defaultFontFile(), (moved / "stage/fonts/DejaVuSans.ttf").string());
    EXPECT_NE(draw("Moved", TextStyle{}), nullptr);

    stage::LogCapture log; // and without it, a clear error rather than a crash
    fs::remove_all(moved);
    TextRasterizer::getInstance().closeFonts();
    EXPECT_EQ(draw("Gone", TextStyle{}), nullptr);
    EXPECT_TRUE(log.contains("default font"));
    // Later tests share this setting and the rasterizer, so the test ends with a drawing that
    // proves a font is found again. The checks above are EXPECTs, which do not return, so a failed
    // one does not skip these lines.
    stage::setResourcesFolder("");
    TextRasterizer::getInstance().closeFonts();
    EXPECT_NE(draw("Back", TextStyle{}), nullptr);
}

TEST(Text, TheOutlinesDilationMatchesTheWholeDiscAtEveryRadius) {
    // A fixed seed gives the same mask on each run, so a failure can be repeated.
    std::mt19937 random(7);
    stage::Mask mask(37, 23);
    for (uint8_t& value : mask.values) {
        // About one pixel in nine gets a grey level and the rest stay 0. On a dense mask the discs
        // would run into each other and hide a wrong edge.
        value = random() % 9 == 0 ? static_cast<uint8_t>(random() % 256) : 0;
    }
    // Radius 0 covers the case of no growth. At 14 the disc is 29 pixels across, more than the 23
    // rows of the mask, so it reaches past both edges at once.
    for (int radius = 0; radius <= 14; ++radius) {
        EXPECT_EQ(stage::dilateDisc(mask, radius).values,
                  stage::dilateDiscDirectly(mask, radius).values)
            << "radius " << radius;
    }
}

TEST(Text, TheShadowsBoxBlurAveragesItsWindowWithZeroOutside) {
    std::mt19937 random(11);
    stage::Mask mask(19, 13);
    for (uint8_t& value : mask.values) {
        value = static_cast<uint8_t>(random() % 256);
    }
    // The window is 2 * radius + 1 wide. At 25 that is 51, wider and taller than the whole 19 x 13
    // mask.
    for (int radius : {1, 3, 25}) {
        stage::Mask expected = mask;
        for (bool horizontal : {true, false}) { // the same, summing each window anew
            // Each pass reads from a copy, so a sum never picks up a value that the same pass has
            // already averaged.
            const stage::Mask before = expected;
            for (int y = 0; y < mask.height; ++y) {
                for (int x = 0; x < mask.width; ++x) {
                    int sum = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        // These positions run past the edges of the mask, where get has to answer
                        // 0.
                        sum += horizontal ? before.get(x + d, y) : before.get(x, y + d);
                    }
                    // The divisor stays the full window at the edges, so they darken: with radius
                    // 1, a row of 255s gives (0 + 255 + 255) / 3 = 170 at its end. The division
                    // drops the fraction in each pass, so boxBlur has to go across first and then
                    // down, rounding the same way, to match to the byte.
                    expected.at(x, y) = static_cast<uint8_t>(sum / (2 * radius + 1));
                }
            }
        }
        stage::Mask blurred = mask;
        stage::boxBlur(blurred, radius);
        EXPECT_EQ(blurred.values, expected.values) << "radius " << radius;
    }
}

// Scene files may hold any number here: what a label cannot show is bounded,
// with a log line, instead of overflowing or stalling the frame.
TEST(Text, HugeOrBrokenEffectSizesAreBoundedWithALogLine) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        TextStyle style;
        const char* logged;
    };
    std::vector<Case> cases;
    // NaN is in the list because it compares false with everything, so a simple test against a
    // limit would let it through. The negative size checks the lower end.
    for (const float size : {1e30f, infinity, nan, 5000.f, -3.f}) {
        TextStyle style;
        style.outline = true;
        style.outlineSize = size;
        cases.push_back({"outline", style, "outline size"});
    }
    for (const float blur : {1e30f, -infinity, 400.f}) {
        TextStyle style;
        style.shadow = true;
        style.shadowBlur = blur;
        cases.push_back({"blur", style, "shadow blur"});
    }
    for (const stage::Vec2 offset :
         {stage::Vec2(1e30f, 2), stage::Vec2(0, -1e30f), stage::Vec2(nan, 4000)}) {
        TextStyle style;
        style.shadow = true;
        style.shadowOffset = offset;
        cases.push_back({"offset", style, "shadow offset"});
    }
    for (const Case& c : cases) {
        // Each case has its own capture, so a line logged for an earlier one cannot satisfy it.
        stage::LogCapture log;
        const auto image = draw("Bounded", c.style);
        // The image has to exist: a broken size is cut down and the text still drawn. The width
        // limit checked next comes to 200 + 2 * 768 = 1736 pixels.
        ASSERT_NE(image, nullptr) << c.name;
        // At most the text with the largest margins: 128 + 128 + 512 pixels a side.
        EXPECT_LE(image->getWidth(), 200 + 2 * (128 + 128 + 512)) << c.name;
        EXPECT_TRUE(log.contains(c.logged))
            << c.name << " " << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(log.contains("bounded")) << c.name;
    }
    TextStyle sane; // ordinary values say nothing
    sane.outline = true;
    sane.outlineSize = 2;
    sane.shadow = true;
    // This capture has to stay empty, so a line logged for ordinary sizes fails the test.
    stage::LogCapture quiet;
    EXPECT_NE(draw("Quiet", sane), nullptr);
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(Text, EmptyTextGivesNoImage) {
    // Empty text gives null and not an image of size zero, so callers have to test the pointer.
    EXPECT_EQ(draw("", TextStyle{}), nullptr);
}

TEST(Text, ASharedPictureIsDrawnOnceForEachTextAndStyle) {
    TextRasterizer& text = TextRasterizer::getInstance();
    TextStyle style;
    style.fontSize = 17;
    style.outline = true;
    style.outlineSize = 2;
    // The count covers the whole process, so only its growth says anything about this test.
    const size_t drawnBefore = text.sharedPicturesDrawn();
    const auto first = text.rasterizeShared("Shared 13", style, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text.rasterizeShared("Shared 13", style, 2), first);
    // Two requests, one drawing: the second was answered with the picture of the first.
    EXPECT_EQ(text.sharedPicturesDrawn(), drawnBefore + 1);

    // Anything that changes the picture draws another one, as rasterize draws it.
    struct Variation {
        const char* name;
        std::string text;
        TextStyle style;
        float scale;
    };
    std::vector<Variation> variations;
    // Each variation starts as a fresh copy of the base request, so what change does is its only
    // difference from the first picture.
    const auto vary = [&](const char* name, auto change) {
        Variation v{name, "Shared 13", style, 2};
        change(v);
        variations.push_back(v);
    };
    vary("text", [](Variation& v) { v.text = "Shared 14"; });
    vary("scale", [](Variation& v) { v.scale = 1; });
    vary("size", [](Variation& v) { v.style.fontSize = 18; });
    vary("colour", [](Variation& v) { v.style.textColor = {255, 0, 0, 255}; });
    vary("outline colour", [](Variation& v) { v.style.outlineColor = {0, 0, 255, 255}; });
    vary("outline size", [](Variation& v) { v.style.outlineSize = 3; });
    vary("no outline", [](Variation& v) { v.style.outline = false; });
    vary("shadow", [](Variation& v) { v.style.shadow = true; });
    vary("area", [](Variation& v) { v.style.area = {200, 40}; });
    // Alignment needs room to show, so this one sets the area as well.
    vary("alignment", [](Variation& v) {
        v.style.area = {200, 40};
        v.style.horizontal = HorizontalAlignment::Right;
    });
    // Naming the default font's file outright counts as another style and gets a picture of its
    // own, although a plain TextStyle draws with the default font too.
    vary("font", [](Variation& v) { v.style.fontFile = TextRasterizer::defaultFontFile(); });
    for (const Variation& v : variations) {
        const auto shared = text.rasterizeShared(v.text, v.style, v.scale);
        const auto drawn = text.rasterize(v.text, v.style, v.scale);
        ASSERT_NE(shared, nullptr) << v.name;
        EXPECT_NE(shared, first) << v.name;
        // memcmp reads the same number of bytes from both images, so the lengths have to be equal
        // before it runs.
        ASSERT_EQ(shared->getDataLen(), drawn->getDataLen()) << v.name;
        EXPECT_EQ(std::memcmp(shared->getData(), drawn->getData(), drawn->getDataLen()), 0)
            << v.name;
    }

    // Fonts closed (a font file changed): drawn again.
    text.closeFonts();
    // Closing the fonts also has to forget the shared pictures, or the old glyphs would still be
    // handed out for this request.
    EXPECT_NE(text.rasterizeShared("Shared 13", style, 2), first);
}

TEST(Text, ASharedPictureOfABoundedStyleIsLoggedEveryTime) {
    TextStyle style;
    style.outline = true;
    style.outlineSize = 1e30f;
    // The second pass can be answered from the shared picture without any drawing, yet its own
    // capture must still receive the log line.
    for (int time = 0; time < 2; ++time) {
        stage::LogCapture log;
        EXPECT_NE(TextRasterizer::getInstance().rasterizeShared("Bounded", style, 1), nullptr);
        EXPECT_TRUE(log.contains("outline size")) << "time " << time + 1;
    }
}

} // namespace
