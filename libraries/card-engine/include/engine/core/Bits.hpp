#pragma once

// Bit operations on 64-bit card masks. Both counting formulas are branch-free
// because they run once per collection inside the move generator.

#include <array>
#include <cstdint>

namespace engine {
namespace detail {

// The published table of the De Bruijn lowest-bit scan.
inline constexpr std::array<unsigned char, 64> deBruijnIndex = {
    0,  47, 1,  56, 48, 27, 2,  60, 57, 49, 41, 37, 28, 16, 3,  61, 54, 58, 35, 52, 50, 42,
    21, 44, 38, 32, 29, 23, 17, 11, 4,  62, 46, 55, 26, 59, 40, 36, 15, 53, 34, 51, 20, 43,
    31, 22, 10, 45, 25, 39, 14, 33, 19, 30, 9,  24, 13, 18, 8,  12, 7,  6,  5,  63};

} // namespace detail

constexpr std::uint64_t clearLowestBit(std::uint64_t x) noexcept {
    return x & (x - 1);
}

// Index of the lowest set bit by De Bruijn multiplication; x XOR (x - 1)
// isolates the lowest bit together with the zeros below it. x = 0 gives 63.
constexpr unsigned bitScanForward(std::uint64_t x) noexcept {
    constexpr std::uint64_t debruijn = 0x03F79D71B4CB0A89ULL;
    return detail::deBruijnIndex[((x ^ (x - 1)) * debruijn) >> 58];
}

// Parallel (SWAR) population count.
constexpr unsigned bitPopCount(std::uint64_t x) noexcept {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<unsigned>((x * 0x0101010101010101ULL) >> 56);
}

} // namespace engine
