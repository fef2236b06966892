// Every sprite sheet loads through the platform layer's frame cache, every
// frame lies inside its texture without overlapping another, the 1x set is
// the 2x set at half size, and the sheets fit the texture budget.
#include "HeadlessStage.h"
#include "ShippedResources.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace resourcetest {
namespace {

// A frame may touch the right or bottom edge: x 100 with width 28 passes in a texture 128 pixels
// wide. readSheet gives a missing field the value -1, so a frame that lacks one of its four
// numbers fails here too.
bool inside(const stage::Rect& frame, const stage::Texture& texture) {
    return frame.origin.x >= 0 && frame.origin.y >= 0 && frame.size.width > 0 &&
           frame.size.height > 0 && frame.getMaxX() <= texture.getPixelsWide() &&
           frame.getMaxY() <= texture.getPixelsHigh();
}

// The comparisons are strict, so frames that share an edge do not overlap: one spanning x 0 to 10
// and one spanning 10 to 20 are neighbours.
bool overlap(const stage::Rect& a, const stage::Rect& b) {
    return a.origin.x < b.getMaxX() && b.origin.x < a.getMaxX() && a.origin.y < b.getMaxY() &&
           b.origin.y < a.getMaxY();
}

class Sheets : public ::testing::TestWithParam<Package> {
protected:
    // The paths must be in place before a test body runs, because reading the sheets and loading
    // them both look names up through them.
    void SetUp() override { useGameSearchPaths(GetParam()); }
};

TEST_P(Sheets, LoadWithEveryFrameInsideItsTexture) {
    HeadlessStage stage({480, 320}, GetParam().contentScale);
    ASSERT_TRUE(stage.ready()) << "no EGL surfaceless context";
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    const std::vector<SheetFrames> sheets = readManifestSheets();
    // With no sheets the loop below would check nothing and the test would pass.
    ASSERT_FALSE(sheets.empty());
    std::vector<std::string> problems;
    for (const SheetFrames& sheet : sheets) {
        // The frames must be in the cache before they are looked up by name, so a sheet that fails
        // to load ends the test here.
        ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet.plist)) << sheet.plist;
        // Starts afresh for each sheet, since frames of different sheets may have the same
        // coordinates.
        std::vector<stage::Rect> placed;
        for (const auto& [name, rect] : sheet.frames) {
            stage::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            if (!frame) {
                problems.push_back(sheet.plist + " " + name + ": not in the cache");
                continue;
            }
            // The expected rectangle comes from readSheet's own reading of the property list, not
            // from the cache, so the two readings check each other.
            EXPECT_EQ(frame->getRectInPixels(), rect) << name;
            if (!inside(rect, *frame->getTexture())) {
                problems.push_back(sheet.plist + " " + name + ": outside its texture");
            }
            // The content size is in points, and points times the content scale give pixels: a
            // frame 60 pixels wide is 30 points wide at scale 2.
            const stage::Size points = frame->getContentSize();
            EXPECT_FLOAT_EQ(points.width * GetParam().contentScale, rect.size.width) << name;
            for (const stage::Rect& other : placed) {
                if (overlap(rect, other)) {
                    problems.push_back(sheet.plist + " " + name + ": overlaps another frame");
                }
            }
            // Added after the comparison, so a frame never meets itself and a pair is compared
            // once.
            placed.push_back(rect);
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_P(Sheets, FitTheTextureBudget) {
    HeadlessStage stage({480, 320}, GetParam().contentScale);
    ASSERT_TRUE(stage.ready()) << "no EGL surfaceless context";
    double bytes = 0;
    for (const SheetFrames& sheet : readManifestSheets()) {
        ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist));
        // One frame is enough to reach the sheet's texture, so the first by name is taken.
        const stage::SpriteFrame* any = stage::SpriteFrameCache::getInstance().getSpriteFrameByName(
            sheet.frames.begin()->first);
        ASSERT_NE(any, nullptr);
        // Counts four bytes per pixel, so a 2048 by 2048 texture adds 16 MiB, and three of them
        // would reach the limit of 48 and fail. Starting with 4.0 keeps the product in floating
        // point, clear of integer overflow.
        bytes += 4.0 * any->getTexture()->getPixelsWide() * any->getTexture()->getPixelsHigh();
    }
    EXPECT_LT(bytes / (1024 * 1024), 48.0);
}

TEST_P(Sheets, PictureFilesDecode) {
    HeadlessStage stage({480, 320}, GetParam().contentScale);
    ASSERT_TRUE(stage.ready()) << "no EGL surfaceless context";
    size_t pictures = 0;
    for (const ManifestEntry& entry : readManifests()) {
        if (entry.kind != "image") {
            continue;
        }
        ++pictures;
        const std::string path = stage::FileUtils::getInstance().fullPathForFilename(entry.name);
        // An expectation rather than an assertion, so one run reports all the pictures that fail.
        EXPECT_NE(stage::TextureCache::getInstance().addImage(path), nullptr) << entry.name;
    }
    EXPECT_GT(pictures, 0u);
}

// A scale-9 frame keeps a middle to stretch between its cap insets.
TEST_P(Sheets, ScaleNineInsetsLeaveAMiddle) {
    std::map<std::string, stage::Rect> frames;
    for (const SheetFrames& sheet : readManifestSheets()) {
        // insert keeps the first rectangle when a name occurs in more than one sheet.
        frames.insert(sheet.frames.begin(), sheet.frames.end());
    }
    size_t panels = 0;
    for (const ManifestEntry& entry : readManifests()) {
        float left = 0, top = 0, right = 0, bottom = 0;
        // sscanf returns how many numbers it read. "scale9:30,30,30,30" gives 4, while other notes
        // or a shorter list give less and the entry is skipped.
        if (std::sscanf(entry.notes.c_str(), "scale9:%f,%f,%f,%f", &left, &top, &right, &bottom) !=
            4) {
            continue;
        }
        ++panels;
        // Checked before the lookup below, because operator[] would quietly add an empty rectangle
        // for an unknown name.
        ASSERT_TRUE(frames.count(entry.name)) << entry.name;
        const stage::Size size = frames[entry.name].size;
        const float scale = GetParam().contentScale;
        // The insets are in points and the frame is in pixels. With 30 on both sides at scale 2
        // they take 120 pixels, so the frame must be wider than that.
        EXPECT_LT((left + right) * scale, size.width) << entry.name;
        EXPECT_LT((top + bottom) * scale, size.height) << entry.name;
    }
    EXPECT_GT(panels, 0u);
}

// The folder name becomes the end of the test name, as in
// Packages/Sheets.PictureFilesDecode/iphonehd, so it may hold only characters that GoogleTest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Packages, Sheets, ::testing::ValuesIn(packages()),
                         [](const auto& info) { return printName(info.param); });

// The same picture at 1x is exactly half of its 2x pixels, so both sets lay
// out alike in design points.
TEST(ArtPackages, TheOneTimesSetIsHalfTheTwoTimesSet) {
    std::map<std::string, stage::Rect> twice;
    // Sheet names resolve through the paths set last, so each package's sheets must be read before
    // the switch to the next.
    useGameSearchPaths(packages()[0]);
    for (const SheetFrames& sheet : readManifestSheets()) {
        twice.insert(sheet.frames.begin(), sheet.frames.end());
    }
    useGameSearchPaths(packages()[1]);
    std::vector<std::string> problems;
    size_t compared = 0;
    for (const SheetFrames& sheet : readManifestSheets()) {
        for (const auto& [name, rect] : sheet.frames) {
            const auto big = twice.find(name);
            ++compared;
            // Only sizes are compared, as the two sets may be packed differently: 64 by 40 at 1x
            // needs 128 by 80 at 2x.
            if (big == twice.end() || big->second.size.width != rect.size.width * 2 ||
                big->second.size.height != rect.size.height * 2) {
                problems.push_back(name);
            }
        }
    }
    // The loop finds 1x names that the 2x set lacks; the equal count covers the other direction. A
    // name listed in two 1x sheets is counted twice but held once in the map, so it fails here as
    // well.
    EXPECT_EQ(compared, twice.size());
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

} // namespace
} // namespace resourcetest
