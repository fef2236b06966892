#pragma once

// A fast blur of an image in place on the processor, for blurred screen
// captures behind dialogs. Separable: every row is blurred with a tent
// (triangle) kernel of 2r + 1 pixels, weights 1, 2, ..., r + 1, ..., 2, 1,
// from running prefix sums in integer arithmetic, so the cost per pixel does
// not grow with the radius; then the columns the same way, on a transposed
// copy so both directions read memory row by row. Pixels outside the image
// are left out (the edge divides by the weights inside). Red, green and blue
// are blurred, alpha becomes 255. Main thread; touches only the image.

#include <cstdint>

namespace stage {
class Image;
}

namespace ux::image {

// More passes than this change nothing visible (the tent is already near a Gaussian).
inline constexpr unsigned maxTentBlurPasses = 16;

struct TentBlurSettings {
    unsigned radius = 0;
    unsigned passes = 0;
};

// The largest radius whose kernel fits the image (2r + 1 below both sides);
// 0 when none does.
unsigned maxTentBlurRadius(int width, int height);

// Settings as a caller computes them (in points times a scale, possibly
// negative or too large) made usable for a width x height image: negative
// values become 0, the radius is cut to maxTentBlurRadius, the passes to
// maxTentBlurPasses. Each change is logged.
TentBlurSettings clampTentBlur(int width, int height, int64_t radius, int64_t passes);

// Blurs the image's RGBA pixels in place: all row passes, then all column
// passes. A radius that does not fit or too many passes are cut down (and
// logged) rather than refused; an empty image or one under 2 x 2 pixels
// is left as it is.
void tentBlur1D(stage::Image* image, unsigned radius, unsigned passes);

// destination[column * height + row] = source[row * width + column]: height
// rows of width pixels become width rows of height pixels, in cache-sized blocks.
void transpose(const uint32_t* source, uint32_t* destination, unsigned width, unsigned height);

} // namespace ux::image
