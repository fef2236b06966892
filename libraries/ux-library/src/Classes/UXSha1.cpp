/*
 * Computes SHA-1 over a byte range and renders it as hex text. calc feeds the full 64-byte blocks
 * straight from the source, then builds the padded end in a local buffer and runs that through the
 * same processBlock, which carries the five state words from block to block. generateSha1 chains
 * calc and the hex conversion over stack buffers.
 */
#include "UXSha1.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ux {
namespace {

constexpr std::size_t blockSize = 64;

// bits must lie between 1 and 31, since 0 would shift right by the full 32 bits, which is
// undefined. The callers pass 1, 5 and 30.
uint32_t rotateLeft(uint32_t value, unsigned bits) {
    return (value << bits) | (value >> (32 - bits));
}

uint32_t readBigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// Highest byte first whatever the machine's byte order: 0x67452301 is written as 67 45 23 01.
void writeBigEndian(uint32_t word, unsigned char* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(word >> (24 - 8 * i));
    }
}

// One 64-byte block into the five state words (the 80 rounds of FIPS 180-4).
void processBlock(const unsigned char* block, std::array<uint32_t, 5>& state) {
    std::array<uint32_t, 80> w;
    for (int t = 0; t < 16; ++t) {
        w[t] = readBigEndian(block + 4 * t);
    }
    // Each further word mixes four earlier ones, the oldest 16 places back, so the first 16 must
    // be filled before this loop.
    for (int t = 16; t < 80; ++t) {
        w[t] = rotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Computed before the shift below, because it needs the old a and e.
        const uint32_t next = rotateLeft(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = next;
    }
    // The block's result is added to the earlier state, modulo 2^32, and does not replace it; this
    // chains the blocks.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

namespace detail {

void calc(const void* source, std::size_t byteLength, unsigned char* hash) {
    std::array<uint32_t, 5> state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* bytes = static_cast<const unsigned char*>(source);
    // For 150 bytes this is 128: two full blocks, and a tail of 22.
    const std::size_t whole = byteLength - byteLength % blockSize;
    for (std::size_t offset = 0; offset < whole; offset += blockSize) {
        processBlock(bytes + offset, state);
    }

    // The tail, the 0x80 marker and the length in bits, in one block or two
    // (two when fewer than 9 bytes are left after the tail).
    std::array<unsigned char, 2 * blockSize> last{};
    const std::size_t tail = byteLength - whole;
    // With no tail, memcpy is not called, so an empty input never passes its pointer on.
    if (tail > 0) {
        std::memcpy(last.data(), bytes + whole, tail);
    }
    last[tail] = 0x80;
    // A tail of 55 fills one block exactly (55 + 1 + 8 = 64); a tail of 56 needs two. The bytes
    // between marker and length stay zero from the buffer's initialisation.
    const std::size_t lastSize = tail < blockSize - 8 ? blockSize : 2 * blockSize;
    // The whole 64-bit length field, so long inputs hash right as well.
    const uint64_t bitLength = static_cast<uint64_t>(byteLength) * 8;
    for (int i = 0; i < 8; ++i) {
        // Fills the field from its last byte backwards, which makes it big-endian: 3 input bytes
        // give 24 in the final byte and zeros before it.
        last[lastSize - 1 - i] = static_cast<unsigned char>(bitLength >> (8 * i));
    }
    for (std::size_t offset = 0; offset < lastSize; offset += blockSize) {
        processBlock(last.data() + offset, state);
    }
    for (int i = 0; i < 5; ++i) {
        writeBigEndian(state[i], hash + 4 * i);
    }
}

void convertByteToHexString(const unsigned char* hash, char* text) {
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < sha1DigestSize; ++i) {
        // The byte 0xa5 becomes 'a' here and '5' on the next line.
        text[2 * i] = digits[hash[i] >> 4];
        text[2 * i + 1] = digits[hash[i] & 0x0f];
    }
    text[2 * sha1DigestSize] = '\0';
}

} // namespace detail

std::string generateSha1(const std::string& text) {
    unsigned char hash[detail::sha1DigestSize];
    char hex[detail::sha1HexSize];
    detail::calc(text.data(), text.size(), hash);
    detail::convertByteToHexString(hash, hex);
    // The explicit length of 40 leaves the terminating NUL out of the string.
    return std::string(hex, 2 * detail::sha1DigestSize);
}

} // namespace ux
