/*
 * Checks which rectangles of a texture are accepted as sprite frames and how a sheet's property
 * list fills the shared frame cache. The sheet tests write a real image and list to a temporary
 * directory, load them through the cache and look the frames up by name. A bad entry is skipped
 * while the rest of its sheet loads, but a bad sheet is refused whole. The caches are singletons
 * that outlive a test, so they are emptied after each sheet test.
 */
#include "GLFixture.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderTarget.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using stage::Color4B;
using stagetest::GLTest;
using stagetest::solidQuad;

namespace {

using SpriteFrameTest = GLTest;

TEST_F(SpriteFrameTest, FramesMustLieInsideTheirTexture) {
    const std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    auto texture = stage::makeOwned<stage::Texture>();
    ASSERT_TRUE(texture->initWithPixels(pixels.data(), 16, 8));
    stage::LogCapture log;
    // The texture is 16 wide: 8 + 8 = 16 just fits, while 9 + 8 = 17 in the next check is one
    // pixel too far. An empty width and a null texture are refused as well.
    EXPECT_NE(stage::makeOwned<stage::SpriteFrame>(texture.get(), stage::Rect(8, 0, 8, 8)),
              nullptr);
    EXPECT_EQ(stage::makeOwned<stage::SpriteFrame>(texture.get(), stage::Rect(9, 0, 8, 8)),
              nullptr);
    EXPECT_EQ(stage::makeOwned<stage::SpriteFrame>(texture.get(), stage::Rect(0, 0, 0, 8)),
              nullptr);
    EXPECT_EQ(stage::makeOwned<stage::SpriteFrame>(nullptr, stage::Rect(0, 0, 1, 1)), nullptr);
    EXPECT_TRUE(log.contains("outside"));
}

TEST_F(SpriteFrameTest, AMissingFrameIsAWarningAndNull) {
    stage::LogCapture log;
    EXPECT_EQ(stage::SpriteFrameCache::getInstance().getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("nope.png"));
}

} // namespace

namespace {

// Gives each test a directory with a 40 x 20 image named pack-0.png, which the sheets refer to by
// its bare file name.
class SpriteSheetTest : public GLTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the caches are emptied while its
        // set-up still stands.
        GLTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        directory =
            std::filesystem::temp_directory_path() / ("stage-sheet-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        const std::vector<uint8_t> pixels(40 * 20 * 4, 200);
        auto image = stage::makeOwned<stage::Image>();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 40, 20));
        ASSERT_TRUE(image->saveToFile((directory / "pack-0.png").string()));
    }
    void TearDown() override {
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::TextureCache::getInstance().removeAllTextures();
        std::filesystem::remove_all(directory);
        GLTest::TearDown();
    }
    // Writes to the same path each time, so a new sheet replaces the one before. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when the path is
    // returned.
    std::string writePlist(const std::string& body) {
        const std::string path = (directory / "pack-0.plist").string();
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" << body
                            << "</plist>\n";
        return path;
    }
    // Builds one entry, a name and its rectangle, to be placed inside the dict under "frames".
    static std::string frame(const char* name, int x, int y, int w, int h) {
        return "<key>" + std::string(name) + "</key><dict><key>x</key><integer>" +
               std::to_string(x) + "</integer><key>y</key><integer>" + std::to_string(y) +
               "</integer><key>width</key><integer>" + std::to_string(w) +
               "</integer><key>height</key><integer>" + std::to_string(h) + "</integer></dict>";
    }
    std::filesystem::path directory;
};

TEST_F(SpriteSheetTest, AddsEveryFrameOfTheSheetAndSkipsBadOnes) {
    // Two good frames side by side, one that ends at 30 + 20 = 50 in an image 40 wide, and one
    // whose x is not a number.
    const std::string path = writePlist(
        "<dict><key>texture</key><string>pack-0.png</string><key>frames</key><dict>" +
        frame("a.png", 0, 0, 20, 20) + frame("b.png", 20, 0, 20, 20) +
        frame("outside.png", 30, 0, 20, 20) +
        "<key>broken.png</key><dict><key>x</key><string>zero</string></dict></dict></dict>");
    stage::LogCapture log;
    ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path));
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    // Stops the test here if the frame is missing, since the next lines use the looked-up pointer.
    ASSERT_TRUE(cache.isSpriteFrameCached("b.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("b.png")->getRectInPixels(), stage::Rect(20, 0, 20, 20));
    // Frames of one sheet must share a single texture and not load the image once each.
    EXPECT_EQ(cache.getSpriteFrameByName("a.png")->getTexture(),
              cache.getSpriteFrameByName("b.png")->getTexture());
    EXPECT_FALSE(cache.isSpriteFrameCached("outside.png"));
    EXPECT_FALSE(cache.isSpriteFrameCached("broken.png"));
    EXPECT_TRUE(log.contains("broken.png"));
}

TEST_F(SpriteSheetTest, MalformedOrMissingSheetsAreRefusedWithALog) {
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    const std::string cases[] = {
        "<dict><key>frames</key><dict>",                    // cut off
        "<array/>",                                         // not a dict
        "<dict><key>frames</key><string>x</string></dict>", // frames not a dict
    };
    for (const std::string& body : cases) {
        // A new capture for each body, so a message from an earlier one cannot satisfy the check.
        stage::LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(writePlist(body))) << body;
        EXPECT_FALSE(log.lines().empty()) << body;
    }
    stage::LogCapture log;
    // No test writes pack-9.plist, so the file is missing. The sheet after it is well formed but
    // names an image that is not there.
    EXPECT_FALSE(cache.addSpriteFramesWithFile((directory / "pack-9.plist").string()));
    EXPECT_FALSE(cache.addSpriteFramesWithFile(writePlist(
        "<dict><key>texture</key><string>none.png</string><key>frames</key><dict/></dict>")));
    EXPECT_TRUE(log.contains("none.png"));
    // A refused sheet must leave no frames behind, not even some of them.
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
