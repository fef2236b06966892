/*
 * Decides how much of a frame must be drawn again by comparing its record with that of the frame
 * before. planRedraw checks that the two can be compared, gathers the boxes of items found in only
 * one of them, clips these to the frame and merges them into a few. The area left then decides
 * between a redraw in part and a full one. Whenever the comparison is impossible or too long, the
 * answer is a full redraw.
 */
#include "render/FrameRecord.h"

#include <algorithm>
#include <limits>

namespace stage {

PixelBox PixelBox::united(const PixelBox& other) const {
    // An empty box must stay out of the min and max below: its corners, (0, 0) by default, would
    // stretch the union.
    if (isEmpty()) {
        return other;
    }
    if (other.isEmpty()) {
        return *this;
    }
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

PixelBox PixelBox::clippedTo(int width, int height) const {
    // A box wholly outside comes out with crossed edges, such as x from 120 to 100 at width 100,
    // and is replaced by the default empty box.
    PixelBox clipped{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    return clipped.isEmpty() ? PixelBox{} : clipped;
}

bool FrameRecord::sameFrameAs(const FrameRecord& other) const {
    return width == other.width && height == other.height && clearColor == other.clearColor &&
           viewport == other.viewport && projection == other.projection;
}

bool differingBoxes(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                    size_t maxComparedItems, std::vector<PixelBox>& boxes) {
    // What both frames start and end with needs no search.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].hash == after[head].hash) {
        ++head;
    }
    size_t tail = 0;
    // The tail counts only what the head left over, so no item is in both: A, A against A gives
    // head 1 and tail 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].hash == after[after.size() - 1 - tail].hash) {
        ++tail;
    }
    const size_t n = before.size() - head - tail;
    const size_t m = after.size() - head - tail;
    // This bounds the table's size. Lengths are stored in 16 bits, so the limit must not exceed
    // 65535.
    if (n > maxComparedItems || m > maxComparedItems) {
        return false;
    }
    // The longest common subsequence of the middle stretches: table[i][j] is
    // its length for before[i..] and after[j..].
    const size_t columns = m + 1;
    std::vector<uint16_t> table((n + 1) * columns, 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& {
        return table[i * columns + j];
    };
    // Filled from the end, since each entry reads those at i + 1 and j + 1; the last row and
    // column stay zero for a stretch that has run out.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            at(i, j) = before[head + i].hash == after[head + j].hash
                           ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    size_t i = 0;
    size_t j = 0;
    // Walks along one longest shared run and collects the boxes of items off it. With B, C before
    // and C, D after, B is collected, C is skipped and D is collected. An item that moved gives
    // both its old and its new box.
    while (i < n || j < m) {
        if (i < n && j < m && before[head + i].hash == after[head + j].hash) {
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            boxes.push_back(before[head + i++].box);
        } else {
            boxes.push_back(after[head + j++].box);
        }
    }
    return true;
}

namespace {

// The pixels a union would add: two 10 by 10 boxes side by side with a gap of 5 give 250 - 200 =
// 50.
int64_t growthOfUnion(const PixelBox& a, const PixelBox& b) {
    return a.united(b).area() - a.area() - b.area();
}

// Unites overlapping boxes until no two overlap.
void uniteOverlapping(std::vector<PixelBox>& boxes) {
    bool united = true;
    while (united) {
        united = false;
        for (size_t i = 0; i < boxes.size() && !united; ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i].intersects(boxes[j])) {
                    boxes[i] = boxes[i].united(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    // The grown box may now reach one it was already checked against, so the
                    // search starts over.
                    united = true;
                    break;
                }
            }
        }
    }
}

} // namespace

std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, size_t maxBoxes) {
    std::erase_if(boxes, [](const PixelBox& box) { return box.isEmpty(); });
    // Many small boxes (a whole deal in flight) are not worth sorting out.
    constexpr size_t mostSortedOut = 64;
    if (boxes.size() > mostSortedOut) {
        PixelBox all;
        for (const PixelBox& box : boxes) {
            all = all.united(box);
        }
        return {all};
    }
    uniteOverlapping(boxes);
    // Even with maxBoxes 0 one box remains, as merging needs a pair.
    while (boxes.size() > std::max<size_t>(maxBoxes, 1)) {
        // The pair whose union adds the fewest pixels.
        size_t first = 0;
        size_t second = 1;
        int64_t least = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const int64_t growth = growthOfUnion(boxes[i], boxes[j]);
                if (growth < least) {
                    least = growth;
                    first = i;
                    second = j;
                }
            }
        }
        boxes[first] = boxes[first].united(boxes[second]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(second));
        // The new union may cover part of a third box.
        uniteOverlapping(boxes);
    }
    return boxes;
}

RedrawPlan planRedraw(const FrameRecord* previous, const FrameRecord& current, bool inPart,
                      const RedrawLimits& limits) {
    RedrawPlan full;
    if (!previous || !previous->sameFrameAs(current) || !previous->comparable ||
        !current.comparable) {
        return full;
    }
    std::vector<PixelBox> boxes;
    if (!differingBoxes(previous->items, current.items, limits.maxComparedItems, boxes)) {
        return full;
    }
    // Clipping before merging keeps pixels outside the frame from enlarging a union or counting
    // towards the area.
    for (PixelBox& box : boxes) {
        box = box.clippedTo(current.width, current.height);
    }
    boxes = mergeBoxes(std::move(boxes), limits.maxBoxes);
    // Items can differ and still leave no box, when they only set state or lie outside the frame.
    if (boxes.empty()) {
        return {RedrawPlan::Kind::Nothing, {}};
    }
    // Tested after the empty case, so an unchanged frame is skipped even where the old pixels are
    // not kept.
    if (!inPart) {
        return full;
    }
    int64_t area = 0;
    for (const PixelBox& box : boxes) {
        // The boxes do not overlap, so no pixel is counted twice.
        area += box.area();
    }
    const double frameArea = static_cast<double>(current.width) * current.height;
    if (static_cast<double>(area) > limits.maxPartialShare * frameArea) {
        return full;
    }
    return {RedrawPlan::Kind::InPart, std::move(boxes)};
}

} // namespace stage
