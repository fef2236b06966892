/*
 * Grows and blurs masks of 8-bit values. dilateDisc gives each pixel the maximum within a disc,
 * built from running maxima along the rows; dilateDiscDirectly finds that maximum by visiting the
 * disc around each pixel. boxBlur averages in place, along rows and then along columns. In the
 * running maxima and the blur, whatever lies beyond the mask's edge counts as 0.
 */
#include "render/TextMask.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

// out[x] = max(row[x - reach .. x + reach]), 0 outside, in time linear in the
// row's length whatever the reach (van Herk / Gil-Werman: blocks of the
// window's length with maxima from each block's start and end).
void slidingMaximum(const uint8_t* row, int length, int reach, std::vector<uint8_t>& forward,
                    std::vector<uint8_t>& backward, uint8_t* out) {
    const int window = 2 * reach + 1;
    // With reach zeros on both sides, windows at the row's ends are full and need no special case.
    const int padded = length + 2 * reach;
    forward.assign(static_cast<size_t>(padded), 0);
    backward.assign(static_cast<size_t>(padded), 0);
    auto value = [&](int i) -> uint8_t {
        const int x = i - reach;
        return x >= 0 && x < length ? row[x] : 0;
    };
    for (int i = 0; i < padded; ++i) {
        // Maximum from the start of i's block up to i. Index 0 starts a block, so forward[-1] is
        // never read.
        forward[i] = i % window == 0 ? value(i) : std::max(forward[i - 1], value(i));
    }
    for (int i = padded - 1; i >= 0; --i) {
        // The last block may be short, so the final index also counts as an end; otherwise
        // backward[i + 1] would run past the array.
        const bool blockEnd = i % window == window - 1 || i == padded - 1;
        backward[i] = blockEnd ? value(i) : std::max(backward[i + 1], value(i));
    }
    // Output x covers padded [x, x + window - 1].
    for (int x = 0; x < length; ++x) {
        // A window touches at most two blocks: backward covers its part in the first, forward its
        // part in the second. For the row 5 1 7 2 with reach 1, the padded row is 0 5 1 | 7 2 0,
        // forward is 0 5 5 7 7 7 and backward 5 5 1 7 2 0. Output 1 is then max(backward[1],
        // forward[3]) = max(5, 7) = 7.
        out[x] = std::max(backward[x], forward[x + window - 1]);
    }
}

} // namespace

Mask dilateDisc(const Mask& source, int radius) {
    Mask result(source.width, source.height);
    if (radius <= 0) {
        result.values = source.values;
        return result;
    }
    // The disc's half-width on each of its rows; rows of equal half-width
    // share one pass of running maxima over the mask.
    std::vector<int> halfWidth(static_cast<size_t>(radius) + 1);
    // Radius 3 gives half-widths 3, 2, 2, 0, so three passes serve the four distances from the
    // centre row.
    for (int dy = 0; dy <= radius; ++dy) {
        halfWidth[dy] =
            static_cast<int>(std::floor(std::sqrt(double(radius) * radius - double(dy) * dy)));
    }
    Mask spread(source.width, source.height);
    std::vector<uint8_t> forward;
    std::vector<uint8_t> backward;
    for (int dy = 0; dy <= radius; ++dy) {
        // Half-widths never grow with dy, so equal ones are neighbours and comparing with the
        // previous one is enough.
        if (dy > 0 && halfWidth[dy] == halfWidth[dy - 1]) {
            continue; // done with the previous row of the disc
        }
        const int reach = halfWidth[dy];
        for (int y = 0; y < source.height; ++y) {
            // Overwrites the whole row of spread, so nothing of the previous reach is left in it.
            slidingMaximum(&source.values[static_cast<size_t>(y) * source.width], source.width,
                           reach, forward, backward, &spread.at(0, y));
        }
        for (int rowOfDisc = dy; rowOfDisc <= radius && halfWidth[rowOfDisc] == reach;
             ++rowOfDisc) {
            for (const int offset : {rowOfDisc, -rowOfDisc}) {
                for (int y = 0; y < source.height; ++y) {
                    const int from = y + offset;
                    if (from < 0 || from >= source.height) {
                        continue;
                    }
                    uint8_t* out = &result.at(0, y);
                    const uint8_t* in = &spread.values[static_cast<size_t>(from) * source.width];
                    for (int x = 0; x < source.width; ++x) {
                        // Keeps the larger value, so the disc's rows can be merged in any order.
                        out[x] = std::max(out[x], in[x]);
                    }
                }
                // The centre row is its own mirror image; once is enough.
                if (offset == 0) {
                    break;
                }
            }
        }
    }
    return result;
}

Mask dilateDiscDirectly(const Mask& source, int radius) {
    Mask result(source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            uint8_t best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The same disc as in dilateDisc: for whole dx, dx * dx <= r * r - dy * dy
                    // holds just when |dx| is at most the rounded-down root. The work here grows
                    // with the square of the radius.
                    if (dx * dx + dy * dy <= radius * radius) {
                        best = std::max(best, source.get(x + dx, y + dy));
                    }
                }
            }
            result.at(x, y) = best;
        }
    }
    return result;
}

void boxBlur(Mask& mask, int radius) {
    if (radius <= 0) {
        return;
    }
    std::vector<int> line;
    const int divisor = 2 * radius + 1;
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? mask.width : mask.height;
        const int count = horizontal ? mask.height : mask.width;
        line.resize(static_cast<size_t>(length));
        for (int k = 0; k < count; ++k) {
            auto value = [&](int i) -> uint8_t& {
                return horizontal ? mask.at(i, k) : mask.at(k, i);
            };
            for (int i = 0; i < length; ++i) {
                // The line is copied first because results overwrite the mask, while the sum still
                // needs the old values when they leave the window.
                line[i] = value(i);
            }
            // A running sum over [i - radius, i + radius].
            int sum = 0;
            // The window of pixel 0 has its left half outside. The min keeps a radius longer than
            // the line from reading past its end.
            for (int j = 0; j <= std::min(radius, length - 1); ++j) {
                sum += line[j];
            }
            for (int i = 0; i < length; ++i) {
                // Divides by the full window even at the edges, so they fade: 90 90 90 with radius
                // 1 becomes 60 90 60. The sum is at most 255 times the divisor, so the result fits
                // a byte.
                value(i) = static_cast<uint8_t>(sum / divisor);
                const int entering = i + radius + 1;
                const int leaving = i - radius;
                // Moves the sum on to the window of i + 1.
                sum += entering < length ? line[entering] : 0;
                sum -= leaving >= 0 ? line[leaving] : 0;
            }
        }
    };
    pass(true);
    // Running over the first pass's result makes this the average of a square, at a cost that
    // doesn't depend on the radius. Both passes round down.
    pass(false);
}

} // namespace stage
