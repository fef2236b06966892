// The 52 faces of each card style and the backs drawn headless as the table
// shows them, written as pictures to look at, and checked pixel by pixel: the
// corner of every heart and diamond is red, of every spade and club black.
#include "HeadlessStage.h"
#include "ShippedResources.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace resourcetest {
namespace {

// Spelled as in the frame names, one table column each, so the loops that run to 13 must change
// together with this list.
const char* const ranks[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
// Rows from the top: spades 4, clubs 3, diamonds 2, hearts 1.
const int suitsByRow[] = {4, 3, 2, 1};
// In design points, not pixels; the rectangles sampled in the tests are offsets within a card of
// this size.
constexpr float cardWidth = 50, cardHeight = 70, gap = 4, margin = 8;
// Each cell carries its own gap, so the table is 16 + 13 * 54 = 718 points wide and 16 + 4 * 74 =
// 312 high.
const stage::Size table{2 * margin + 13 * (cardWidth + gap), 2 * margin + 4 * (cardHeight + gap)};

// Gives the lower left corner of a cell with y up, so rows count down from the top: row 0 starts
// at 312 - 8 - 74 = 230, and row 3 at 8, right on the bottom margin.
stage::Vec2 cardOrigin(int column, int row) {
    return {margin + column * (cardWidth + gap),
            table.height - margin - (row + 1) * (cardHeight + gap)};
}

class CardSnapshot : public ::testing::TestWithParam<Package> {
protected:
    void SetUp() override {
        useGameSearchPaths(GetParam());
        stage = std::make_unique<HeadlessStage>(table, GetParam().contentScale);
        // Stops here when no view could be made, because scene() is then null and the lines below
        // use it.
        ASSERT_TRUE(stage->ready()) << "no EGL surfaceless context";
        // Fills the shared frame cache in which place() looks names up. The stage's destructor
        // empties that cache, so each test has to load the sheets anew.
        for (const SheetFrames& sheet : readManifestSheets()) {
            ASSERT_TRUE(
                stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist));
        }
        // The green ground counts as no ink in inkIn: its red of 18 is too low for the red test,
        // and its green of 96 too high for the black one.
        stage->scene()->addChild(
            stage::ColorLayer::create({18, 96, 48, 255}, table.width, table.height));
    }
    void TearDown() override { stage.reset(); }

    // Adds the frame with its lower left corner at the point; false when missing.
    bool place(const std::string& frame, stage::Vec2 origin) {
        stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) {
            return false;
        }
        // With the anchor in the corner, the position is the very point from which the sampled
        // rectangles are measured.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(origin);
        stage->scene()->addChild(sprite);
        return true;
    }

    void save(const stage::Image& frame, const std::string& name) const {
        // The package folder begins the file name, so one package's pictures do not replace
        // another's. A failed write is reported, but the pixel checks still run.
        const std::string folder = THIRTEEN_SNAPSHOT_DIR;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame.saveToFile(folder + "/" + GetParam().folder + "-" + name + ".png"));
    }

    std::unique_ptr<HeadlessStage> stage;
};

TEST_P(CardSnapshot, FacesShowTheirSuitColourInTheCorner) {
    for (const std::string prefix : {"big-icon-", "classic-icon-"}) {
        // Clearing the scene drops the ground too, so it is laid again before the cards. Without
        // the clearing, the second style would be drawn on top of the first.
        stage->scene()->removeAllChildren();
        stage->scene()->addChild(
            stage::ColorLayer::create({18, 96, 48, 255}, table.width, table.height));
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 13; ++column) {
                const std::string name =
                    prefix + ranks[column] + "-" + std::to_string(suitsByRow[row]) + ".png";
                ASSERT_TRUE(place(name, cardOrigin(column, row))) << name;
            }
        }
        const stage::RefPtr<stage::Image> frame = stage->draw();
        ASSERT_NE(frame, nullptr);
        save(*frame, prefix + "faces");
        for (int row = 0; row < 4; ++row) {
            const bool red = suitsByRow[row] <= 2;
            for (int column = 0; column < 13; ++column) {
                const stage::Vec2 o = cardOrigin(column, row);
                // The corner index: the rank and the small suit under it.
                const InkCount ink = inkIn(*frame, stage->contentScale(),
                                           {o.x + 1, o.y + cardHeight - 27, 10.5f, 25});
                const std::string card =
                    prefix + ranks[column] + "-" + std::to_string(suitsByRow[row]);
                // Enough ink to read at either scale: a few dozen pixels at 2x.
                const int enough =
                    static_cast<int>(6 * stage->contentScale() * stage->contentScale());
                // The right ink must pass the minimum (24 pixels at scale 2) and the other colour
                // must stay under a tenth of it, which forgives stray pixels: with 100 red, 9
                // black pass and 10 fail.
                if (red) {
                    EXPECT_GT(ink.red, enough) << card;
                    EXPECT_LT(ink.black * 10, ink.red) << card;
                } else {
                    EXPECT_GT(ink.black, enough) << card;
                    EXPECT_LT(ink.red * 10, ink.black) << card;
                }
                // The face itself is paper, not a hole or a solid block.
                const stage::Color4B paper =
                    meanIn(*frame, stage->contentScale(), {o.x + 2, o.y + 2, 3, 3});
                // Asks for an average above 200 over the three channels, not for each channel.
                EXPECT_GT(paper.r + paper.g + paper.b, 3 * 200) << card;
            }
        }
    }
}

TEST_P(CardSnapshot, BacksAndTheHighlightShowTheirColours) {
    for (int back = 0; back < 4; ++back) {
        ASSERT_TRUE(place("card-back-" + std::to_string(back) + ".png", cardOrigin(back, 0)));
    }
    // The same ace stands in columns 5 and 6, so the highlight laid over the first is the one
    // difference between them.
    ASSERT_TRUE(place("big-icon-A-1.png", cardOrigin(5, 0)));
    ASSERT_TRUE(place("card-hilight.png", cardOrigin(5, 0)));
    ASSERT_TRUE(place("big-icon-A-1.png", cardOrigin(6, 0)));
    ASSERT_TRUE(place("number-bg-classic.png", cardOrigin(7, 0)));
    ASSERT_TRUE(place("number-bg-royal.png", cardOrigin(8, 0)));
    const stage::RefPtr<stage::Image> frame = stage->draw();
    ASSERT_NE(frame, nullptr);
    save(*frame, "backs");
    auto inner = [&](int column) {
        const stage::Vec2 o = cardOrigin(column, 0);
        return meanIn(*frame, stage->contentScale(), {o.x + 5, o.y + 52, 8, 12});
    };
    const stage::Color4B classic = inner(0), royal = inner(1);
    EXPECT_GT(classic.b, classic.r + 40) << "the classic back is blue";
    EXPECT_GT(royal.r, royal.b + 40) << "the royal back is red";
    // The highlight warms the card it covers and rims it in gold.
    const stage::Vec2 lit = cardOrigin(5, 0), plain = cardOrigin(6, 0);
    const stage::Color4B litPaper =
        meanIn(*frame, stage->contentScale(), {lit.x + 20, lit.y + 4, 8, 6});
    const stage::Color4B plainPaper =
        meanIn(*frame, stage->contentScale(), {plain.x + 20, plain.y + 4, 8, 6});
    // The warm tint is measured as lost blue: the covered paper must be more than 10 levels below
    // the plain one.
    EXPECT_LT(litPaper.b + 10, plainPaper.b);
    // A strip less than a point high along the card's bottom edge. The sampling rounds outwards to
    // whole pixels, so even at scale 1 it still covers a row.
    const stage::Color4B rim =
        meanIn(*frame, stage->contentScale(), {lit.x + 20, lit.y + 0.2f, 8, 0.8f});
    EXPECT_GT(rim.r, rim.b + 60);
    const stage::Color4B classicBadge = meanIn(
        *frame, stage->contentScale(), {cardOrigin(7, 0).x + 11, cardOrigin(7, 0).y + 8, 4, 4});
    const stage::Color4B royalBadge = meanIn(
        *frame, stage->contentScale(), {cardOrigin(8, 0).x + 11, cardOrigin(8, 0).y + 8, 4, 4});
    EXPECT_GT(classicBadge.b, classicBadge.r);
    EXPECT_GT(royalBadge.r, royalBadge.b);
}

INSTANTIATE_TEST_SUITE_P(Packages, CardSnapshot, ::testing::ValuesIn(packages()),
                         [](const auto& info) { return printName(info.param); });

} // namespace
} // namespace resourcetest
