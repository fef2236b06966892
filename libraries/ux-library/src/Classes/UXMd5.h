#pragma once

// MD5 (RFC 1321) of a text's bytes, as 32 lower-case hexadecimal digits. The
// app shell names cached downloads after the MD5 of their URL. Bytes are
// hashed as they stand, 0x80 and above as unsigned bytes. No shared state:
// safe from any thread.

#include <cstdint>
#include <string>

namespace ux {

std::string generateMd5(const std::string& text);

namespace detail {

// Incremental MD5: update with any number of byte runs, then finalize.
class MD5 {
public:
    using size_type = uint32_t;

    MD5();
    // The finished digest of the text.
    explicit MD5(const std::string& text);

    void init();
    void update(const unsigned char* bytes, size_type length);
    void update(const char* bytes, size_type length);
    // Pads, appends the bit count and makes the digest; a second call does nothing.
    MD5& finalize();
    // The digest in hex, or empty while it is not final.
    std::string hexdigest() const;

private:
    static constexpr size_type blockSize = 64;

    void transform(const uint8_t block[blockSize]);
    static void decode(uint32_t output[], const uint8_t input[], size_type length);
    static void encode(uint8_t output[], const uint32_t input[], size_type length);

    static uint32_t F(uint32_t x, uint32_t y, uint32_t z);
    static uint32_t G(uint32_t x, uint32_t y, uint32_t z);
    static uint32_t H(uint32_t x, uint32_t y, uint32_t z);
    static uint32_t I(uint32_t x, uint32_t y, uint32_t z);
    static uint32_t rotate_left(uint32_t x, int n);
    // One step of a round: a + f + x + ac, turned left by s, plus b.
    static uint32_t step(uint32_t a, uint32_t b, uint32_t f, uint32_t x, uint32_t s, uint32_t ac);
    static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t s,
                   uint32_t ac);
    static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t s,
                   uint32_t ac);
    static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t s,
                   uint32_t ac);
    static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t s,
                   uint32_t ac);

    bool finalized_ = false;
    uint8_t buffer_[blockSize] = {};
    uint32_t count_[2] = {}; // the message length in bits, low word first
    uint32_t state_[4] = {};
    uint8_t digest_[16] = {};
};

} // namespace detail
} // namespace ux
