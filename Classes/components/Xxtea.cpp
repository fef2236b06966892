/*
 * Scrambles and restores a block of 32-bit words in place with XXTEA. Both directions share mix
 * and roundsFor: encipher walks the words upward while its sum grows by delta, and decipher walks
 * them downward while the sum shrinks, undoing each step in reverse order.
 */
#include "components/Xxtea.h"

#include <cstddef>

namespace kartoval::xxtea {
namespace {

constexpr std::uint32_t delta = 0x9E3779B9u;

std::uint32_t mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p,
                  std::uint32_t e, const Key& key) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
           ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// Short blocks get more rounds: 2 words give 6 + 26 = 32, and from 53 words on the division yields
// 0, leaving 6. n must not be 0.
std::uint32_t roundsFor(std::size_t n) { return static_cast<std::uint32_t>(6 + 52 / n); }

} // namespace

Key makeKey(std::string_view text) {
    Key key{};
    for (std::size_t i = 0; i < 16 && i < text.size(); ++i) {
        // The cast to unsigned char keeps bytes from 0x80 up from sign-extending into the higher
        // bytes of the word.
        key[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]))
                      << (8 * (i % 4));
    }
    return key;
}

bool encipher(std::span<std::uint32_t> v, const Key& key) {
    const std::size_t n = v.size();
    if (n < 2) {
        return false;
    }
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    for (std::uint32_t rounds = roundsFor(n); rounds > 0; --rounds) {
        sum += delta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, key);
        }
        const std::uint32_t y = v[0];
        z = v[n - 1] += mix(y, z, sum, p, e, key);
    }
    return true;
}

bool decipher(std::span<std::uint32_t> v, const Key& key) {
    const std::size_t n = v.size();
    if (n < 2) {
        return false;
    }
    const std::uint32_t rounds = roundsFor(n);
    // The product wraps modulo 2^32 to the sum encipher ended on.
    std::uint32_t sum = rounds * delta;
    std::uint32_t y = v[0];
    for (std::uint32_t round = 0; round < rounds; ++round) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, key);
        }
        const std::uint32_t z = v[n - 1];
        y = v[0] -= mix(y, z, sum, p, e, key);
        sum -= delta;
    }
    return true;
}

} // namespace kartoval::xxtea
