#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// One channel of coverage, 0..255, row-major from the top: the text
// rasteriser's glyphs, outline and shadow before they are painted.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;

    Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0) {}
    uint8_t& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    uint8_t get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return values[static_cast<size_t>(y) * width + x];
    }
};

// Each pixel becomes the largest value within `radius` of it (a disc:
// dx² + dy² <= radius²), outside the mask counting as 0. The work grows
// linearly with the radius: per row of the disc, a running maximum along the
// rows of the mask.
Mask dilateDisc(const Mask& source, int radius);

// The same by visiting the whole disc at each pixel, for tests.
Mask dilateDiscDirectly(const Mask& source, int radius);

// A box blur of the given radius along rows then columns, with 0 outside;
// its cost does not depend on the radius.
void boxBlur(Mask& mask, int radius);

} // namespace stage
