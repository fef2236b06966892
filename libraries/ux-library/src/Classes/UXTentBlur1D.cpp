#include "UXTentBlur1D.h"

#include "UXAssert.h"

#include "stage/base/Log.h"
#include "stage/render/Image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ux::image {
namespace {

constexpr unsigned fixedPointBits = 24;
constexpr unsigned channels = 3; // red, green, blue; alpha is not read
constexpr unsigned blockSide = 16;

// reciprocals[k - 1] = 2^24 / s(k), s(k) the sum of the kernel's first k
// weights, truncated so that no output exceeds 255.
std::vector<uint32_t> reciprocalTable(unsigned radius) {
    const unsigned kernelSize = 2 * radius + 1;
    std::vector<uint32_t> reciprocals(kernelSize);
    uint32_t sum = 0;
    for (unsigned k = 0; k < kernelSize; ++k) {
        const unsigned distance = k <= radius ? radius - k : k - radius;
        sum += radius + 1 - distance;
        reciprocals[k] = (uint32_t{1} << fixedPointBits) / sum;
    }
    return reciprocals;
}

// The running state of one row: the prefix sums P[0..width] of each channel
// (interleaved), three cursors into them and the running tent sums.
class RowWalker {
public:
    RowWalker(uint8_t* row, std::vector<uint32_t>& prefix) : row_(row), prefix_(prefix) {
        prefix_[0] = prefix_[1] = prefix_[2] = 0;
    }

    void enter() {
        const uint8_t* pixel = row_ + 4 * head_;
        uint32_t* from = &prefix_[channels * head_];
        for (unsigned c = 0; c < channels; ++c) {
            from[channels + c] = from[c] + pixel[c];
        }
        ++head_;
    }
    void rise() { add(head_, middle_); }
    void fall() { add(tail_, middle_); }
    void advanceMiddle() { ++middle_; }
    void advanceTail() { ++tail_; }

    void output(uint8_t* pixel, uint32_t reciprocal) const {
        for (unsigned c = 0; c < channels; ++c) {
            pixel[c] = static_cast<uint8_t>((sums_[c] * reciprocal) >> fixedPointBits);
        }
        pixel[3] = 255;
    }

private:
    // S += P[plus] - P[minus], in wrapping unsigned arithmetic: the sum
    // itself never goes below 0.
    void add(unsigned plus, unsigned minus) {
        for (unsigned c = 0; c < channels; ++c) {
            sums_[c] += prefix_[channels * plus + c] - prefix_[channels * minus + c];
        }
    }

    uint8_t* row_;
    std::vector<uint32_t>& prefix_;
    unsigned head_ = 0, middle_ = 0, tail_ = 0;
    uint32_t sums_[channels] = {};
};

void blurRow(uint8_t* row, unsigned width, unsigned radius, const std::vector<uint32_t>& reciprocals,
             std::vector<uint32_t>& prefix, std::vector<uint8_t>& out) {
    RowWalker walker(row, prefix);
    uint8_t* pixel = out.data();
    for (unsigned i = 0; i < radius; ++i) { // warm-up: no output yet
        walker.enter();
        walker.rise();
    }
    for (unsigned i = 0; i <= radius; ++i, pixel += 4) { // left edge
        walker.enter();
        walker.rise();
        walker.fall();
        walker.advanceMiddle();
        walker.output(pixel, reciprocals[radius + i]);
    }
    const uint32_t full = reciprocals[2 * radius];
    for (unsigned i = 0; i + 2 * radius + 1 < width; ++i, pixel += 4) { // middle
        walker.enter();
        walker.rise();
        walker.fall();
        walker.advanceMiddle();
        walker.advanceTail();
        walker.output(pixel, full);
    }
    for (unsigned i = 0; i < radius; ++i, pixel += 4) { // right edge: nothing enters
        walker.rise();
        walker.fall();
        walker.advanceMiddle();
        walker.advanceTail();
        walker.output(pixel, reciprocals[2 * radius - 1 - i]);
    }
    std::memcpy(row, out.data(), out.size());
}

// Blurs each of the height rows of width pixels, passes times before the next row.
void internalTentBlur1D(uint32_t* pixels, unsigned width, unsigned height, unsigned radius,
                        unsigned passes) {
    const unsigned kernelSize = 2 * radius + 1;
    // The public entry cuts the radius to fit: reaching this is a programming error.
    UX_FATAL_ASSERT(kernelSize < width && kernelSize < height);
    const std::vector<uint32_t> reciprocals = reciprocalTable(radius);
    std::vector<uint32_t> prefix(channels * (width + 1));
    std::vector<uint8_t> out(4 * std::size_t{width});
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (unsigned y = 0; y < height; ++y) {
        uint8_t* row = bytes + 4 * std::size_t{width} * y;
        for (unsigned pass = 0; pass < passes; ++pass) {
            blurRow(row, width, radius, reciprocals, prefix, out);
        }
    }
}

// Rows [rowBegin, rowEnd) and columns [columnBegin, columnEnd) of the source,
// halved along the longer side until a block is at most 16 x 16.
void transposeBlock(const uint32_t* source, uint32_t* destination, unsigned width, unsigned height,
                    unsigned rowBegin, unsigned rowEnd, unsigned columnBegin, unsigned columnEnd) {
    const unsigned rows = rowEnd - rowBegin, columns = columnEnd - columnBegin;
    if (rows > blockSide || columns > blockSide) {
        if (rows >= columns) {
            const unsigned split = rowBegin + rows / 2;
            transposeBlock(source, destination, width, height, rowBegin, split, columnBegin,
                           columnEnd);
            transposeBlock(source, destination, width, height, split, rowEnd, columnBegin,
                           columnEnd);
        } else {
            const unsigned split = columnBegin + columns / 2;
            transposeBlock(source, destination, width, height, rowBegin, rowEnd, columnBegin,
                           split);
            transposeBlock(source, destination, width, height, rowBegin, rowEnd, split,
                           columnEnd);
        }
        return;
    }
    for (unsigned column = columnBegin; column < columnEnd; ++column) {
        for (unsigned row = rowBegin; row < rowEnd; ++row) {
            destination[std::size_t{column} * height + row] = source[std::size_t{row} * width + column];
        }
    }
}

} // namespace

unsigned maxTentBlurRadius(int width, int height) {
    const int side = std::min(width, height);
    // 2r + 1 < side.
    return side >= 2 ? static_cast<unsigned>((side - 2) / 2) : 0;
}

TentBlurSettings clampTentBlur(int width, int height, int64_t radius, int64_t passes) {
    TentBlurSettings settings;
    const int64_t maxRadius = maxTentBlurRadius(width, height);
    const int64_t usableRadius = std::clamp<int64_t>(radius, 0, maxRadius);
    const int64_t usablePasses = std::clamp<int64_t>(passes, 0, maxTentBlurPasses);
    if (usableRadius != radius || usablePasses != passes) {
        stage::logAt(stage::LogLevel::Warning,
                     "Blur of %d x %d pixels: radius %lld and %lld passes cut to radius %lld and "
                     "%lld passes",
                     width, height, static_cast<long long>(radius), static_cast<long long>(passes),
                     static_cast<long long>(usableRadius), static_cast<long long>(usablePasses));
    }
    settings.radius = static_cast<unsigned>(usableRadius);
    settings.passes = static_cast<unsigned>(usablePasses);
    return settings;
}

void tentBlur1D(stage::Image* image, unsigned radius, unsigned passes) {
    if (image == nullptr || image->isEmpty() || std::min(image->getWidth(), image->getHeight()) < 2) {
        stage::logAt(stage::LogLevel::Warning, "Blur: no image of at least 2 x 2 pixels, left as it is");
        return;
    }
    const int width = image->getWidth(), height = image->getHeight();
    const TentBlurSettings settings = clampTentBlur(width, height, radius, passes);
    if (settings.passes == 0) {
        return;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(image->getData());
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    std::vector<uint32_t> scratch(std::size_t{w} * h);
    internalTentBlur1D(pixels, w, h, settings.radius, settings.passes);
    transpose(pixels, scratch.data(), w, h);
    internalTentBlur1D(scratch.data(), h, w, settings.radius, settings.passes);
    transpose(scratch.data(), pixels, h, w);
}

void transpose(const uint32_t* source, uint32_t* destination, unsigned width, unsigned height) {
    transposeBlock(source, destination, width, height, 0, height, 0, width);
}

} // namespace ux::image
