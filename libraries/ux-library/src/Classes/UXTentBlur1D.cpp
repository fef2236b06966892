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

// The four channels of a pixel as lanes of one vector, so that one
// instruction works on red, green and blue at once (SSE2 or NEON). Alpha's
// lane is kept at 0 and set to 255 on output.
using Lanes = uint32_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(4)));

Lanes unpack(uint32_t pixel) {
    Bytes bytes;
    std::memcpy(&bytes, &pixel, sizeof pixel);
    return __builtin_convertvector(bytes, Lanes) & Lanes{0xff, 0xff, 0xff, 0};
}

uint32_t pack(Lanes lanes) {
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    uint32_t pixel;
    std::memcpy(&pixel, &bytes, sizeof pixel);
    return pixel | 0xff000000u;
}

// One row, in place. Three cursors walk the prefix sums P (P[0] = 0,
// P[k + 1] = P[k] + pixel k): the head, where new values enter; the middle;
// and the tail. The running tent sums rise by P[head] - P[middle] and fall by
// P[tail] - P[middle] per pixel (in wrapping unsigned arithmetic; the sums
// themselves never go below 0).
void blurRow(uint32_t* __restrict row, unsigned width, unsigned radius,
             const uint32_t* __restrict reciprocals, Lanes* __restrict prefix,
             uint32_t* __restrict out) {
    unsigned head = 0, middle = 0, tail = 0;
    Lanes sums{};
    Lanes newest{}; // P[head], kept in a register
    prefix[0] = newest;

    const auto enter = [&] {
        newest += unpack(row[head++]);
        prefix[head] = newest;
    };
    const auto rise = [&] {
        sums += newest - prefix[middle];
    };
    const auto riseAndFall = [&] {
        sums += newest - 2 * prefix[middle] + prefix[tail];
    };
    const auto output = [&](uint32_t* pixel, uint32_t reciprocal) {
        *pixel = pack((sums * reciprocal) >> fixedPointBits);
    };

    uint32_t* pixel = out;
    for (unsigned i = 0; i < radius; ++i) { // warm-up: no output yet
        enter();
        rise();
    }
    for (unsigned i = 0; i <= radius; ++i) { // left edge: the tail waits at 0
        enter();
        riseAndFall();
        ++middle;
        output(pixel++, reciprocals[radius + i]);
    }
    const uint32_t full = reciprocals[2 * radius];
    for (unsigned i = 0; i + 2 * radius + 1 < width; ++i) { // middle
        enter();
        riseAndFall();
        ++middle;
        ++tail;
        output(pixel++, full);
    }
    for (unsigned i = 0; i < radius; ++i) { // right edge: nothing enters
        riseAndFall();
        ++middle;
        ++tail;
        output(pixel++, reciprocals[2 * radius - 1 - i]);
    }
    std::memcpy(row, out, sizeof(uint32_t) * width);
}

// Blurs each of the height rows of width pixels, passes times before the next row.
void internalTentBlur1D(uint32_t* pixels, unsigned width, unsigned height, unsigned radius,
                        unsigned passes) {
    const unsigned kernelSize = 2 * radius + 1;
    // The public entry cuts the radius to fit: reaching this is a programming error.
    UX_FATAL_ASSERT(kernelSize < width && kernelSize < height);
    const std::vector<uint32_t> reciprocals = reciprocalTable(radius);
    std::vector<Lanes> prefix(width + 1);
    std::vector<uint32_t> out(width);
    for (unsigned y = 0; y < height; ++y) {
        uint32_t* row = pixels + std::size_t{width} * y;
        for (unsigned pass = 0; pass < passes; ++pass) {
            blurRow(row, width, radius, reciprocals.data(), prefix.data(), out.data());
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
            transposeBlock(source, destination, width, height, rowBegin, rowEnd, split, columnEnd);
        }
        return;
    }
    for (unsigned column = columnBegin; column < columnEnd; ++column) {
        for (unsigned row = rowBegin; row < rowEnd; ++row) {
            destination[std::size_t{column} * height + row] =
                source[std::size_t{row} * width + column];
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
    if (image == nullptr || image->isEmpty() ||
        std::min(image->getWidth(), image->getHeight()) < 2) {
        stage::logAt(stage::LogLevel::Warning,
                     "Blur: no image of at least 2 x 2 pixels, left as it is");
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
