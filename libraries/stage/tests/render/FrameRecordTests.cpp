/*
 * Checks how two recorded frames are turned into a redraw plan: nothing, some boxes, or the whole
 * frame. Frames are built by hand from items that pair a number with a pixel box, and planRedraw
 * compares the earlier frame with the later one, so no GL context is needed. The last test takes
 * mergeBoxes alone and checks the properties of its result instead of exact boxes, which leaves
 * the way of merging free to change.
 */
#include "render/FrameRecord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stage::DrawItem;
using stage::FrameRecord;
using stage::PixelBox;
using stage::RedrawPlan;
using Kind = RedrawPlan::Kind;

// Fields not set here keep their defaults, so two frames from this helper differ in their items
// alone. At 100 x 100 the frame has 10000 pixels, which makes shares easy to read: a 10 x 10 card
// is 1%.
FrameRecord frameOf(std::vector<DrawItem> items) {
    FrameRecord record;
    record.width = 100;
    record.height = 100;
    record.viewport = stage::Rect(0, 0, 100, 100);
    record.items = std::move(items);
    return record;
}

// The leading number tells items apart between frames: a card that moves gets a new number as well
// as a new box. state has an empty box, so adding it leaves no pixels to redraw.
const DrawItem background{1, {0, 0, 100, 100}};
const DrawItem card{2, {10, 10, 20, 20}};
const DrawItem movedCard{3, {30, 10, 40, 20}};
const DrawItem label{4, {60, 60, 70, 65}};
const DrawItem state{5, {}};

TEST(FrameRecordTest, PlansFromWhatDiffersBetweenTheFrames) {
    struct Case {
        std::string name;
        std::vector<DrawItem> before, after;
        Kind kind;
        std::vector<PixelBox> boxes;
    };
    // Boxes are compared in order as well as in value. In the swapped case label still matches its
    // old self, while card counts as taken out and put back; both give {10, 10, 20, 20}, which is
    // expected once, and label's own box is not redrawn.
    const Case cases[] = {
        {"the same frame", {background, card, label}, {background, card, label}, Kind::Nothing, {}},
        {"a moved card: where it was and where it is",
         {background, card, label},
         {background, movedCard, label},
         Kind::InPart,
         {{10, 10, 20, 20}, {30, 10, 40, 20}}},
        {"a card added",
         {background, label},
         {background, card, label},
         Kind::InPart,
         {{10, 10, 20, 20}}},
        {"a card removed",
         {background, card, label},
         {background, label},
         Kind::InPart,
         {{10, 10, 20, 20}}},
        {"two drawn in the other order",
         {background, card, label},
         {background, label, card},
         Kind::InPart,
         {{10, 10, 20, 20}}},
        {"a state command added: nothing of its own to draw",
         {background, card},
         {background, card, state},
         Kind::Nothing,
         {}},
        {"the background changed: more than the share for a redraw in part",
         {background, card},
         {DrawItem{9, {0, 0, 100, 100}}, card},
         Kind::Full,
         {}},
    };
    for (const Case& c : cases) {
        const FrameRecord before = frameOf(c.before);
        const RedrawPlan plan = stage::planRedraw(&before, frameOf(c.after), true);
        EXPECT_EQ(plan.kind, c.kind) << c.name;
        EXPECT_EQ(plan.boxes, c.boxes) << c.name;
    }
}

TEST(FrameRecordTest, DrawsWholeWhatCannotBeComparedOrKeptInPart) {
    // Each copy below changes one field and keeps the items. Without that field the plan would be
    // Nothing, as for two equal frames, so Full can only come from the changed field.
    const FrameRecord same = frameOf({background, card});
    FrameRecord resized = same;
    resized.width = 120;
    FrameRecord projected = same;
    projected.projection = stage::Mat4::orthographic(0, 50, 0, 50, -1, 1);
    FrameRecord cleared = same;
    cleared.clearColor = {1, 0, 0, 1};
    FrameRecord unknown = same;
    unknown.comparable = false;
    struct Case {
        const char* name;
        const FrameRecord* before;
        const FrameRecord* after;
    };
    const Case cases[] = {
        {"no frame before", nullptr, &same},       {"another size", &same, &resized},
        {"another projection", &same, &projected}, {"another clear colour", &same, &cleared},
        {"not comparable after", &same, &unknown}, {"not comparable before", &unknown, &same},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage::planRedraw(c.before, *c.after, true).kind, Kind::Full) << c.name;
    }
    // A framebuffer that lost the last frame's pixels draws a change whole,
    // and nothing when nothing changed.
    const FrameRecord moved = frameOf({background, movedCard});
    EXPECT_EQ(stage::planRedraw(&same, moved, false).kind, Kind::Full);
    EXPECT_EQ(stage::planRedraw(&same, same, false).kind, Kind::Nothing);
}

TEST(FrameRecordTest, TooLongAStretchOfChangesIsDrawnWhole) {
    std::vector<DrawItem> before, after;
    // Numbers 100 to 149 against 200 to 249: no item matches, so the stretch of changes is 50
    // long. A limit of 40 is passed, a limit of 50 is just met. The boxes are single pixels, 50 of
    // 10000, so the share of the frame is not what forces the full redraw.
    for (uint64_t i = 0; i < 50; ++i) {
        before.push_back({100 + i, {int(i), 0, int(i) + 1, 1}});
        after.push_back({200 + i, {int(i), 0, int(i) + 1, 1}});
    }
    const FrameRecord a = frameOf(before);
    stage::RedrawLimits limits;
    limits.maxComparedItems = 40;
    EXPECT_EQ(stage::planRedraw(&a, frameOf(after), true, limits).kind, Kind::Full);
    limits.maxComparedItems = 50;
    EXPECT_EQ(stage::planRedraw(&a, frameOf(after), true, limits).kind, Kind::InPart);
}

TEST(FrameRecordTest, MergedBoxesCoverEveryBoxAndNeverOverlap) {
    const std::vector<PixelBox> boxes = {{0, 0, 10, 10},   {5, 5, 15, 15},   {50, 50, 60, 60},
                                         {80, 0, 90, 10},  {0, 80, 10, 90},  {85, 85, 95, 95},
                                         {40, 40, 45, 45}, {12, 60, 20, 70}, {}};
    // Eight boxes are not empty, so a limit of 8 could let them through unchanged; the first two
    // share (5, 5)-(10, 10), though, and would then fail the overlap check.
    for (size_t most : {1u, 2u, 4u, 8u}) {
        const std::vector<PixelBox> merged = stage::mergeBoxes(boxes, most);
        EXPECT_LE(merged.size(), most);
        for (const PixelBox& box : boxes) {
            if (box.isEmpty()) {
                continue;
            }
            // The sum equals the box's area only if the merged boxes cover it fully and no pixel
            // twice. For {0, 0, 10, 10} that is 100; a second box over the same place would give
            // 200.
            int64_t covered = 0;
            for (const PixelBox& into : merged) {
                // Boxes that do not meet give an inverted box, such as {50, 50, 10, 10}; the sum
                // counts on area() being 0 for it.
                const PixelBox common{std::max(box.x0, into.x0), std::max(box.y0, into.y0),
                                      std::min(box.x1, into.x1), std::min(box.y1, into.y1)};
                covered += common.area();
            }
            EXPECT_EQ(covered, box.area()) << "with at most " << most << " boxes";
        }
        for (size_t i = 0; i < merged.size(); ++i) {
            for (size_t j = i + 1; j < merged.size(); ++j) {
                EXPECT_FALSE(merged[i].intersects(merged[j])) << "with at most " << most;
            }
        }
    }
}

} // namespace
