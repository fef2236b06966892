/*
 * Checks decoding, encoding and refusal of pictures, and the texture cache built on them. Most
 * tests make their own PNG or JPEG bytes in memory, hand them to an Image and look at single
 * pixels, while the 16-bit ones compare with stored fixtures. Bad input has to end in a false
 * return, an empty image and a log line, never a half-filled picture. The memory test decodes in
 * child processes, because the limit it sets holds for a whole process, and the cache test runs on
 * the GL fixture since textures need a current context.
 */
#include "GLFixture.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"
#include "stagetest/Pictures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Red follows x and green follows y, so a pixel shows where it came from and a swapped row or
// column is noticed. The cast wraps above 255 (x = 13 gives 260, stored as 4), but values repeat
// only after 64 steps, beyond the sizes used here.
std::vector<uint8_t> gradientPixels(int width, int height) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 200, 255});
        }
    }
    return pixels;
}

std::vector<uint8_t> pngBytes(int width, int height) {
    auto image = stage::makeOwned<stage::Image>();
    const std::vector<uint8_t> pixels = gradientPixels(width, height);
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
    return image->encodePng();
}

// Red pictures, so that the decoded colour can be told.
std::vector<uint8_t> jpegBytes(int width, int height) {
    return stagetest::jpegBytes(width, height, {250, 0, 0});
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    const std::vector<uint8_t> bytes = pngBytes(5, 3);
    auto image = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(image->initWithImageData(bytes));
    EXPECT_EQ(image->getWidth(), 5);
    EXPECT_EQ(image->getHeight(), 3);
    // pixelAt packs red in the highest byte and alpha in the lowest. At (4, 2) the gradient gives
    // 80, 40, 200, 255, that is 0x5028C8FF.
    EXPECT_EQ(image->pixelAt(4, 2), (80u << 24 | 40u << 16 | 200u << 8 | 255u));
}

TEST(Image, JpegIsRecognisedByItsBytesWhateverTheFileName) {
    const auto path = std::filesystem::temp_directory_path() / "stage-image-test-jpeg.png";
    {
        // The file is closed before the image reads it, as bytes still in the stdio buffer would
        // be missing from disk.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const std::vector<uint8_t> bytes = jpegBytes(16, 8);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    auto image = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(image->initWithImageFile(path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 8);
    // JPEG is lossy, so the colour is checked by range: red was 250 going in and may come back
    // slightly off.
    const uint32_t pixel = image->pixelAt(8, 4);
    EXPECT_GT(pixel >> 24, 230u);       // red stays red
    EXPECT_LT(pixel >> 16 & 0xff, 20u); // no green
    EXPECT_EQ(pixel & 0xff, 255u);      // opaque
}

TEST(Image, BrokenInputGivesAnEmptyImageAndALogLine) {
    const std::vector<uint8_t> png = pngBytes(32, 32);
    const std::vector<uint8_t> jpeg = jpegBytes(32, 32);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(100, 0x42)},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"PNG signature only", {png.begin(), png.begin() + 8}},
        {"truncated PNG", {png.begin(), png.begin() + png.size() / 2}},
        {"PNG signature then garbage", {png.begin(), png.begin() + 8}},
        {"JPEG marker only", {0xff, 0xd8, 0xff}},
        {"truncated JPEG header", {jpeg.begin(), jpeg.begin() + 40}},
    };
    // Index 5 is "PNG signature then garbage", so the order of the list matters: a case inserted
    // before it would move the garbage to another entry.
    cases[5].bytes.insert(cases[5].bytes.end(), 200, 0x17);
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot stand in for a
        // missing line.
        stage::LogCapture log;
        auto image = stage::makeOwned<stage::Image>();
        EXPECT_FALSE(image->initWithImageData(c.bytes)) << c.name;
        EXPECT_TRUE(image->isEmpty()) << c.name;
        EXPECT_FALSE(log.lines().empty()) << c.name;
    }
}

TEST(Image, AJpegCutShortIsAFailureWithALogLine) {
    // libjpeg would fill the missing part of the scan with grey and carry on.
    const std::vector<uint8_t> jpeg = jpegBytes(64, 64);
    // FF DA opens the scan. Cutting behind it leaves the headers whole, so the failure has to come
    // from the missing pixel data and not from an unreadable header.
    const uint8_t startOfScan[] = {0xff, 0xda};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), startOfScan, startOfScan + 2);
    ASSERT_NE(scan, jpeg.end());
    for (const double kept : {0.3, 0.9, 0.999}) {
        // The cast rounds down, so at least one byte is lost. With 0.999 a scan under 1000 bytes
        // loses just its last byte, half of the end marker.
        const auto end = scan + static_cast<long>((jpeg.end() - scan) * kept);
        stage::LogCapture log;
        auto image = stage::makeOwned<stage::Image>();
        EXPECT_FALSE(image->initWithImageData(std::vector<uint8_t>(jpeg.begin(), end))) << kept;
        EXPECT_TRUE(image->isEmpty());
        EXPECT_TRUE(log.contains("truncated JPEG")) << kept;
    }
    // The uncut bytes decode, which shows that the cut alone caused the failures above.
    auto whole = stage::makeOwned<stage::Image>();
    EXPECT_TRUE(whole->initWithImageData(jpeg));
}

std::vector<uint8_t> fixture(const std::string& name) {
    // Fixtures are found beside the source path known at compile time, so the source tree must
    // still be there when the tests run. A missing file gives an empty vector, not an error.
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 13 x 11 pictures with 16-bit samples and no gamma chunk, plain and
// interlaced; beside each, the RGBA that Pillow decodes from it
// (Image.open(f).convert("RGBA").tobytes()).
TEST(Image, SixteenBitPngsDecodeAsPillowDoes) {
    for (const char* name : {"rgb16", "rgb16-interlaced", "rgba16", "rgba16-interlaced"}) {
        auto image = stage::makeOwned<stage::Image>();
        ASSERT_TRUE(image->initWithImageData(fixture(std::string(name) + ".png"))) << name;
        EXPECT_EQ(image->getWidth(), 13);
        EXPECT_EQ(image->getHeight(), 11);
        const std::vector<uint8_t> expected = fixture(std::string(name) + ".pillow.rgba");
        // 13 * 11 * 4 = 572 bytes. This stops the test with a clear message if the expected file
        // is missing or short.
        ASSERT_EQ(expected.size(), 13u * 11u * 4u);
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()),
                  expected)
            << name;
    }
    // Grey: each sample's high byte in red, green and blue, opaque.
    auto grey = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(grey->initWithImageData(fixture("grey16-interlaced.png")));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            // The formula gives the 16-bit sample stored in the fixture. At (12, 10): 60252 +
            // 33130 + 11640 = 105022, modulo 65536 is 39486, and its high byte is 154, so the
            // pixel is 0x9A9A9AFF.
            const uint32_t high = ((x * 5021u + y * 3313u + x * y * 97u) % 65536u) >> 8;
            EXPECT_EQ(grey->pixelAt(x, y), high << 24 | high << 16 | high << 8 | 0xffu)
                << x << "," << y;
        }
    }
}

// Caps the process's address space at what it uses now plus `headroom` bytes.
[[maybe_unused]] void limitAddressSpace(size_t headroom) {
    // The first number in statm is the total size of the process in pages, the same measure
    // RLIMIT_AS limits.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    // Soft and hard limit are both lowered, and an ordinary process cannot raise the hard one
    // again, so this belongs only in a process about to end.
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

// Decodes under a memory limit in a child process; its exit code is 0 when
// the decode succeeded, 1 when it failed cleanly (an escaping exception
// aborts it instead).
[[maybe_unused]] [[noreturn]] void decodeUnderLimit(const std::vector<uint8_t>& bytes,
                                                    size_t headroom) {
    limitAddressSpace(headroom);
    stage::Image* image = new stage::Image();
    const bool decoded = image->initWithImageData(bytes);
    // _Exit skips static destructors and exit handlers, which would otherwise run in the child
    // under the memory limit. The image is never released for the same reason: the process ends
    // here.
    std::_Exit(decoded ? 0 : 1);
}

TEST(ImageDeathTest, RunningOutOfMemoryIsAFailedDecodeAndPixelsAreHeldOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The two helpers above have no caller in such a build, hence their maybe_unused.
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit would allow";
#else
    constexpr int side = 4096; // 64 MiB of pixels
    constexpr size_t mebibyte = 1 << 20;
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 90);
    auto raw = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(raw->initWithRawData(pixels.data(), pixels.size(), side, side));
    const std::vector<uint8_t> png = raw->encodePng();
    raw = nullptr;
    pixels = {};
    const std::vector<uint8_t> jpeg = jpegBytes(side, side);
    // The pixels take 4096 * 4096 * 4 bytes = 64 MiB. 40 MiB of headroom cannot hold them; 100 MiB
    // can, but not the 128 MiB that a second copy would need. Both decoders have to keep to this.
    for (const auto* bytes : {&png, &jpeg}) {
        EXPECT_EXIT(decodeUnderLimit(*bytes, 40 * mebibyte), ::testing::ExitedWithCode(1),
                    "no memory for a 4096x4096");
        // Room for the pixels once, not twice.
        EXPECT_EXIT(decodeUnderLimit(*bytes, 100 * mebibyte), ::testing::ExitedWithCode(0), "");
    }
#endif
}

// Real files wider than the bound: refused from the header, before the pixels.
TEST(Image, OversizedDimensionsAreRefused) {
    // One more than the bound is the smallest width that must fail. A single row keeps the picture
    // small, so the refusal cannot be put down to memory.
    const int wide = stage::Image::maxDimension + 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(wide) * 4, 255);
    // libpng writes this picture directly, because Image refuses raw pixels of this width, as
    // checked below, and so could not encode it.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(wide);
    png.height = 1;
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> encoded(pixels.size() + 4096);
    // Goes in as the room available and comes back as the bytes written. The extra 4096 bytes
    // leave space for headers if the row hardly compresses.
    png_alloc_size_t size = encoded.size();
    ASSERT_TRUE(
        png_image_write_to_memory(&png, encoded.data(), &size, 0, pixels.data(), 0, nullptr));
    encoded.resize(size);
    for (const std::vector<uint8_t>& bytes : {encoded, jpegBytes(wide, 1)}) {
        stage::LogCapture log;
        auto image = stage::makeOwned<stage::Image>();
        EXPECT_FALSE(image->initWithImageData(bytes));
        EXPECT_TRUE(image->isEmpty());
        EXPECT_TRUE(log.contains("refused"));
    }
    auto image = stage::makeOwned<stage::Image>();
    EXPECT_FALSE(image->initWithRawData(pixels.data(), pixels.size(), wide, 1));

    // 16 bytes are exactly 2 x 2 pixels of 4 bytes, while 2 x 3 would need 24. The same object is
    // used throughout, so a refused init must leave it able to take good data afterwards.
    const std::vector<uint8_t> small(16, 0);
    EXPECT_FALSE(image->initWithRawData(small.data(), small.size(), 2, 3)); // size mismatch
    EXPECT_FALSE(image->initWithRawData(small.data(), small.size(), 2, 2, 16));
    EXPECT_TRUE(image->initWithRawData(small.data(), small.size(), 2, 2));
}

TEST(Image, FlipAndSaveAsPng) {
    std::vector<uint8_t> pixels = gradientPixels(2, 3);
    auto image = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 2, 3));
    const uint32_t top = image->pixelAt(1, 0);
    image->flipVertically();
    // Of three rows, row 0 moves to row 2 and row 1 stays. Unflipped, (1, 2) would have green 40
    // where the kept pixel has 0.
    EXPECT_EQ(image->pixelAt(1, 2), top);
    const auto path = std::filesystem::temp_directory_path() / "stage-image-test-save.png";
    ASSERT_TRUE(image->saveToFile(path.string()));
    auto loaded = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(loaded->initWithImageFile(path.string()));
    std::filesystem::remove(path);
    // The same pixel read back from disk shows that the flipped rows were saved, not the original
    // order.
    EXPECT_EQ(loaded->pixelAt(1, 2), top);
}

using TextureCacheTest = stagetest::GLTest;

TEST_F(TextureCacheTest, CachesByPathAndByKey) {
    const auto path = std::filesystem::temp_directory_path() / "stage-texture-cache-test.png";
    {
        auto image = stage::makeOwned<stage::Image>();
        const std::vector<uint8_t> pixels = gradientPixels(6, 4);
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 6, 4));
        ASSERT_TRUE(image->saveToFile(path.string()));
    }
    stage::TextureCache& cache = stage::TextureCache::getInstance();
    stage::Texture* texture = cache.addImage(path.string());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    // The same pointer has to come back: a second decode would give a second texture for one file.
    EXPECT_EQ(cache.addImage(path.string()), texture);
    EXPECT_EQ(cache.getTextureForKey(path.string()), texture);

    auto image = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(image->initWithImageFile(path.string()));
    stage::Texture* keyed = cache.addImage(image.get(), "https://example.invalid/a.png");
    // Equal pixels under another key still make a separate texture, as entries are told apart by
    // key and not by content.
    EXPECT_NE(keyed, texture);
    EXPECT_EQ(cache.getTextureForKey("https://example.invalid/a.png"), keyed);

    {
        stage::LogCapture log;
        EXPECT_EQ(cache.addImage("/no/such/picture.png"), nullptr);
        EXPECT_TRUE(log.contains("/no/such/picture.png"));
    }
    // The cache outlives the test, so its textures are dropped here while the GL context is still
    // current. texture and keyed are not used after this point.
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey(path.string()), nullptr);
    std::filesystem::remove(path);
}

} // namespace
