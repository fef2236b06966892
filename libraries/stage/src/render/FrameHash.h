#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace stage {

// A 64-bit hash of words and bytes, for telling what one frame draws from
// what the frame before drew. Fast rather than strong: it only ever sees the
// layer's own geometry, never input meant to collide.
class FrameHash {
public:
    void add(uint64_t word) {
        word *= 0xff51afd7ed558ccdull;
        word ^= word >> 33;
        hash_ = std::rotl(hash_ ^ word, 27) * 0x9e3779b97f4a7c15ull + 0x52dce729ull;
    }
    void addBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            add(word);
            bytes += 8;
            size -= 8;
        }
        if (size > 0) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            add(word ^ (static_cast<uint64_t>(size) << 56));
        }
    }
    uint64_t value() const {
        uint64_t h = hash_;
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        return h ^ (h >> 29);
    }

private:
    uint64_t hash_ = 0x243f6a8885a308d3ull;
};

} // namespace stage
