#pragma once

#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/math/Matrix.h"

#include <cstdint>
#include <vector>

namespace stage {

// A rectangle of framebuffer pixels, origin at the lower left as GL counts
// them, from (x0, y0) up to but not including (x1, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelBox& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    PixelBox united(const PixelBox& other) const;
    PixelBox clippedTo(int width, int height) const;
    bool operator==(const PixelBox&) const = default;
};

// One entry of a frame's draw order as the comparison sees it: a hash of
// everything that decides its pixels (material, uniform values, vertices, and
// the render state that custom commands before it set) and where its pixels
// can land. Custom commands that only set state have no box.
struct DrawItem {
    uint64_t hash = 0;
    PixelBox box;
};

// What one frame drew, kept until the next frame is compared with it.
struct FrameRecord {
    // The frame as a whole: its size, clear colour, viewport and projection.
    int width = 0;
    int height = 0;
    Color4F clearColor;
    Rect viewport;
    Mat4 projection;
    std::vector<DrawItem> items;
    // Something in it cannot be compared (a custom command of unknown effect,
    // a switch of render target): the frames on either side of it are drawn in full.
    bool comparable = true;

    bool sameFrameAs(const FrameRecord& other) const;
};

// What to draw of a frame, given the frame before it on the same framebuffer.
struct RedrawPlan {
    enum class Kind { Nothing, InPart, Full };
    Kind kind = Kind::Full;
    // For InPart: the pixels that may differ, in a few boxes that do not overlap.
    std::vector<PixelBox> boxes;
};

struct RedrawLimits {
    // More boxes than this are merged.
    size_t maxBoxes = 4;
    // A redraw in part covering more of the frame than this is drawn in full.
    double maxPartialShare = 0.6;
    // Longer stretches of differing items are not compared one by one.
    size_t maxComparedItems = 1024;
};

// `previous` null: nothing is known of the framebuffer. `inPart`: the
// framebuffer keeps the previous frame's pixels, so only what differs needs
// drawing (false: any difference draws the whole frame).
RedrawPlan planRedraw(const FrameRecord* previous, const FrameRecord& current, bool inPart,
                      const RedrawLimits& limits = {});

// The boxes of items present in one frame and not the other, in the order of
// the longest run of items the two frames share (equal hashes in the same
// order); false when the differing stretch is too long to compare.
bool differingBoxes(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                    size_t maxComparedItems, std::vector<PixelBox>& boxes);

// Merges boxes until none overlap and at most `maxBoxes` remain.
std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, size_t maxBoxes);

} // namespace stage
