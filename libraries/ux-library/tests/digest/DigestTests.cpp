/*
 * Checks the SHA-1 and MD5 functions against fixed digests, against sha1sum and md5sum run on a
 * temporary file, and against each other through different entry points. The one-shot calls take a
 * whole string, while the MD5 object is fed by update, closed by finalize and read by hexdigest.
 * The comparison with the tools needs popen, a writable temporary directory and both tools on the
 * path.
 */
#include "UXMd5.h"
#include "UXSha1.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// One text with its expected digests in lower-case hex. The rows below fill the fields by
// position, so the SHA-1 digest has to stay before the MD5 one.
struct Vector {
    std::string text;
    const char* sha1;
    const char* md5;
};

// A count of zero or less gives an empty string; ten digits taken 8 times give the 80-byte row.
std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// The published vectors: FIPS 180 examples for SHA-1, the RFC 1321 suite for
// MD5 (each row's other digest is the well-known value for the same text).
TEST(Digest, PublishedVectors) {
    const std::string digits = "1234567890";
    const std::array<Vector, 9> vectors{{
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
         "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "32d10c7b8cf96570ca04ce37f2a19d84240d3a89",
         "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "761c457bf73b14d27e9e9265c46f4b4dda11f940", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {repeated(digits, 8), "50abf5706a150990a08b2c5ea40fa0e585554732",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "8215ef0796a20bcaaae116d3876c664a"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
         "9e107d9d372bb6826bd81d3542a419d6"},
    }};
    for (const Vector& v : vectors) {
        // The quotes make the row with the empty text recognisable in a failure message.
        EXPECT_EQ(ux::generateSha1(v.text), v.sha1) << '"' << v.text << '"';
        EXPECT_EQ(ux::generateMd5(v.text), v.md5) << '"' << v.text << '"';
    }
    // A million times "a": thousands of blocks through one call.
    const std::string million(1000000, 'a');
    EXPECT_EQ(ux::generateSha1(million), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(ux::generateMd5(million), "7707d6ae4e027c70eea2a935c2296f21");
}

// The first word of a command's output for the file, e.g. "sha1sum path".
std::string firstWordOf(const std::string& command) {
    // The command goes through the shell, which is why callers quote the path. Each failure here
    // returns an empty string, which matches no digest, so a missing tool fails the comparison
    // instead of passing it.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "";
    }
    // The digest stands first in the line, so a path too long for the buffer is cut off without
    // harm.
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // Closed before the result is looked at, so that both ways out release the pipe.
    pclose(pipe);
    if (!read) {
        return "";
    }
    std::string text(line);
    return text.substr(0, text.find(' '));
}

// Random bytes of every length from 0 to 200 cover every tail of the last
// block, the one-block and two-block endings (55, 56..63, 64 bytes) and bytes
// above 0x7f, checked against the system's own tools.
TEST(Digest, AgreesWithTheSystemToolsOnEveryLengthUpTo200) {
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ux-digest-" + std::to_string(getpid()));
    // A fixed seed gives the same bytes on each run with one standard library, so a failing length
    // can be reproduced.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(static_cast<char>(byte(random)));
        }
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tools read it.
        std::ofstream(file, std::ios::binary) << text;
        ASSERT_EQ(ux::generateSha1(text), firstWordOf("sha1sum '" + file.string() + "'"))
            << "length " << length;
        ASSERT_EQ(ux::generateMd5(text), firstWordOf("md5sum '" + file.string() + "'"))
            << "length " << length;
    }
    std::filesystem::remove(file);
}

TEST(Digest, Utf8TextHashesAsItsBytes) {
    // 17 characters in 20 bytes: three of the letters take two bytes each. The hex escapes end
    // where they should because n and i are not hex digits.
    const std::string utf8 = "Thirteen \xc4\x91\xc3\xa1nh b\xc3\xa0i";
    const std::string bytes(utf8.begin(), utf8.end());
    EXPECT_EQ(ux::generateSha1(utf8), ux::generateSha1(bytes));
    ux::detail::MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>(utf8.data()),
               static_cast<ux::detail::MD5::size_type>(utf8.size()));
    EXPECT_EQ(md5.finalize().hexdigest(), ux::generateMd5(bytes));
}

TEST(Digest, Md5InRunsEqualsMd5AtOnceAndIsEmptyUntilFinal) {
    const std::string text = repeated("0123456789abcdef", 13); // 208 bytes
    ux::detail::MD5 md5;
    EXPECT_EQ(md5.hexdigest(), "");
    // The runs are 1, 8, 15, 22, 29, 36, 43 and 50 bytes, 204 in total, and std::min cuts the
    // ninth from 57 to the 4 bytes left. Several runs cross a 64-byte block border, for example
    // the fifth, from 46 to 75. The offset must advance before run grows.
    for (std::size_t offset = 0, run = 1; offset < text.size(); offset += run, run += 7) {
        const std::size_t size = std::min(run, text.size() - offset);
        md5.update(text.data() + offset, static_cast<ux::detail::MD5::size_type>(size));
    }
    EXPECT_EQ(md5.hexdigest(), "") << "not final yet";
    const std::string digest = md5.finalize().hexdigest();
    EXPECT_EQ(digest, ux::generateMd5(text));
    EXPECT_EQ(md5.finalize().hexdigest(), digest) << "a second finalize changes nothing";
}

TEST(Digest, Sha1HexTextIsLowerCaseAndTerminated) {
    unsigned char hash[ux::detail::sha1DigestSize];
    for (std::size_t i = 0; i < sizeof hash; ++i) {
        // The index cancels out below 16, so those bytes are all 0xf0; from 16 on the result is
        // 0xe0.
        hash[i] = static_cast<unsigned char>(0xf0 + i % 16 - i);
    }
    char text[ux::detail::sha1HexSize];
    // Filled with a visible letter so that the terminator checked below can only come from the
    // conversion, not from a zero that was already there.
    std::fill(std::begin(text), std::end(text), 'x');
    ux::detail::convertByteToHexString(hash, text);
    EXPECT_EQ(text[40], '\0');
    // Shows the digit order as well as the case: the high half of a byte comes first, "f0" and not
    // "0f".
    EXPECT_EQ(std::string(text, 4), "f0f0");
}

} // namespace
