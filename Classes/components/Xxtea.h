#pragma once

// XXTEA (Corrected Block TEA) over 32-bit words: delta 0x9E3779B9 and
// 6 + 52/n rounds, under a 128-bit key of four words. Resource files of the
// app package are enciphered with it. Both operations work in place and need
// at least two words; fewer are refused (false, nothing touched).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kartoval::xxtea {

using Key = std::array<std::uint32_t, 4>;

// The first 16 bytes of the text as four little-endian words, zero-padded.
Key makeKey(std::string_view text);

bool encipher(std::span<std::uint32_t> words, const Key& key);
bool decipher(std::span<std::uint32_t> words, const Key& key);

} // namespace kartoval::xxtea
