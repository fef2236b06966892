#pragma once

// SHA-1 (FIPS 180-4) of a text's bytes, as 40 lower-case hexadecimal digits.
// The app shell tags the stored chip balance with it. The bytes are hashed as
// they stand (no character conversion). Plain functions without shared
// state: safe from any thread.

#include <cstddef>
#include <string>

namespace ux {

std::string generateSha1(const std::string& text);

namespace detail {

constexpr std::size_t sha1DigestSize = 20;
constexpr std::size_t sha1HexSize = 2 * sha1DigestSize + 1; // with the terminating NUL

// The digest of byteLength bytes at source into hash (20 bytes).
void calc(const void* source, std::size_t byteLength, unsigned char* hash);
// The 20 bytes of hash as 40 lower-case hex digits, high nibble first, and a
// NUL: text holds sha1HexSize bytes.
void convertByteToHexString(const unsigned char* hash, char* text);

} // namespace detail
} // namespace ux
