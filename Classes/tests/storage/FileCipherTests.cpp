/*
 * Checks the package cipher from the inside out: first the block cipher on 32-bit words, then the
 * resource data format, the scrambling of names and saves, and the digit and split helpers. The
 * last test joins them by attaching the cipher to the file layer and reading a stored file by its
 * plain name. Most expectations on names are built with `encrypt_name` itself, so they check how a
 * path is cut up and not the scrambled digits. Fixed vectors pin the block cipher and the data
 * format, where a round trip alone would miss a change made to both directions.
 */
#include "StorageFixture.h"
#include "components/FileCipher.h"
#include "components/Xxtea.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using kartoval::FileCipher;
using Bytes = std::vector<std::uint8_t>;

// Keys of the tests' own; the build's keys never appear in a test.
const std::string dataKey = "test-data-key-of-the-package";
// Two bytes, so that the piece "abc" uses the key as n, k, n and shows the wrap-around.
const std::string nameKey = "nk";
const std::string saveKey = "a save key";

Bytes bytes(const std::string& text) { return {text.begin(), text.end()}; }

Bytes fromHex(const std::string& hex) {
    Bytes result;
    // Two digits make one byte: "ff26" gives 0xff at i = 0 and 0x26 at i = 2. A last digit without
    // a partner is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        result.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return result;
}

class FileCipherTest : public gametest::StorageTest {
protected:
    // The test framework builds a new fixture for each test, so an `attach` or a resolved path in
    // one test does not reach the cipher of another.
    FileCipherTest() { cipher.setKeys(dataKey, nameKey, saveKey); }
    std::string scrambled(const std::string& piece) const {
        return FileCipher::encrypt_name(nameKey, piece);
    }
    FileCipher cipher;
};

// Expected words from an independent model of the published reference code.
TEST(Xxtea, MatchesTheReferenceAndRoundTrips) {
    std::vector<std::uint32_t> zeros{0, 0};
    ASSERT_TRUE(kartoval::xxtea::encipher(zeros, {0, 0, 0, 0}));
    EXPECT_EQ(zeros, (std::vector<std::uint32_t>{0x053704ab, 0x575d8c80}));

    const auto key = kartoval::xxtea::makeKey("0123456789abcdefXYZ"); // 16 bytes count
    EXPECT_EQ(key, kartoval::xxtea::makeKey("0123456789abcdef"));
    std::vector<std::uint32_t> words{0x01020304, 0x05060708, 0x090a0b0c};
    ASSERT_TRUE(kartoval::xxtea::encipher(words, key));
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x41ee2554, 0x8fab952f, 0xf209a443}));
    ASSERT_TRUE(kartoval::xxtea::decipher(words, key));
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x01020304, 0x05060708, 0x090a0b0c}));

    // XXTEA mixes each word with its neighbours and needs at least two. A single word must be
    // refused and left as it was.
    std::vector<std::uint32_t> one{7};
    EXPECT_FALSE(kartoval::xxtea::encipher(one, key));
    EXPECT_FALSE(kartoval::xxtea::decipher(one, key));
    EXPECT_EQ(one.front(), 7u);
}

TEST_F(FileCipherTest, ResourceDataRoundTripsAndMatchesThePackageFormat) {
    // The 15 bytes are padded to 16, a length word makes 20, and the marker in front makes the 21
    // bytes expected here.
    EXPECT_EQ(cipher.encryptData(bytes("hello, thirteen")),
              fromHex("ff26472444a520cd2f567cc0322c4f80c9d10a9675"));
    // The fixed seed repeats the same bytes on every run. Lengths 1 to 41 meet every remainder
    // modulo 4, and so every amount of padding.
    std::mt19937 generator(7);
    for (std::size_t length = 1; length <= 41; ++length) {
        Bytes plain(length);
        for (auto& byte : plain) {
            byte = static_cast<std::uint8_t>(generator());
        }
        plain[0] = 0xFF; // a plain first byte of 0xFF survives the round trip too
        Bytes data = cipher.encryptData(plain);
        ASSERT_EQ(data[0], FileCipher::Marker);
        EXPECT_EQ((data.size() - 1) % 4, 0u);
        EXPECT_EQ(cipher.decryptData(data), plain) << length;
    }
}

TEST_F(FileCipherTest, MarkedDataWithoutAWholeCiphertextIsRefused) {
    // Twelve bytes fill three words without padding. The flipped bit leaves marker and size valid,
    // so the refusal has to come from the stored length.
    Bytes tampered = cipher.encryptData(bytes("twelve bytes"));
    tampered.back() ^= 0x01; // the length word deciphers to something else
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"the marker alone", {0xFF}},
        {"one word after the marker", {0xFF, 1, 2, 3, 4}},
        {"not whole words", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a stored length that does not fit", tampered},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message logged for an earlier one cannot satisfy
        // the check.
        stage::LogCapture log;
        Bytes data = c.data;
        EXPECT_TRUE(cipher.decryptData(data).empty()) << c.what;
        EXPECT_TRUE(log.contains("FileCipher: enciphered data")) << c.what;
    }
    // Input without the marker is not an error: empty data stays empty and plain data comes back
    // unchanged.
    Bytes empty;
    EXPECT_TRUE(cipher.decryptData(empty).empty());
    Bytes plain = bytes("plain text");
    EXPECT_EQ(cipher.decryptData(plain), bytes("plain text"));
}

TEST_F(FileCipherTest, EmptyKeysLeaveEverythingAsItIs) {
    // No `setKeys` here. Eight bytes follow the marker, which is two whole words and enough to
    // decipher, so it is the missing key that keeps them as they are.
    FileCipher open;
    Bytes marked{0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(open.decryptData(marked), (Bytes{0xFF, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(open.encryptData(bytes("abc")), bytes("abc"));
    EXPECT_EQ(open.getEncryptName("ui/home.png"), "ui/home.png");
    EXPECT_EQ(open.getEncryptSave("{\"0\":\"2\"}"), "{\"0\":\"2\"}");
    EXPECT_EQ(open.getDecryptSave("{\"0\":\"2\"}"), "{\"0\":\"2\"}");
}

TEST_F(FileCipherTest, NamesAreScrambledPieceByPieceKeepingTheLastSuffixes) {
    // Slashes stay, and empty pieces between them stay empty. The last piece is scrambled up to
    // its first dot, so "c.tar.gz" keeps ".tar.gz" and ".hidden" has nothing to scramble, while a
    // folder such as "a.b" is scrambled whole.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"ui/home.png", scrambled("ui") + "/" + scrambled("home") + ".png"},
        {"a.b/c.tar.gz", scrambled("a.b") + "/" + scrambled("c") + ".tar.gz"},
        {".hidden", ".hidden"},
        {"/x/y", "/" + scrambled("x") + "/" + scrambled("y")},
        {"x//y/", scrambled("x") + "//" + scrambled("y") + "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cipher.getEncryptName(c.name), c.expected) << c.name;
    }
    // The key repeats along a piece and starts again with every piece.
    EXPECT_EQ(scrambled("abc"), FileCipher::encrypt_name("n", "a") +
                                    FileCipher::encrypt_name("k", "b") +
                                    FileCipher::encrypt_name("n", "c"));
    EXPECT_EQ(cipher.getEncryptName("abc/abc"), scrambled("abc") + "/" + scrambled("abc"));
}

TEST_F(FileCipherTest, WritableNamesStayAndEveryNameIsScrambledOnce) {
    const std::string saved = writable() + "thirteen-solo-save.dx";
    EXPECT_EQ(cipher.getEncryptName(saved), saved);
    // Taken before the lookup below and compared again after it: resolving a path must not change
    // what another name becomes.
    const std::string first = cipher.getEncryptName("pack-0.plist");
    // A full path that the file layer resolved before is kept as it is.
    writeFile(root + "resources/found.txt", "x");
    // The cipher is not attached in this test, so the file layer finds the file under its plain
    // name.
    const std::string found = files().fullPathForFilename("found.txt");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(cipher.getEncryptName(found), found);
    EXPECT_EQ(cipher.getEncryptName("pack-0.plist"), first);
}

TEST_F(FileCipherTest, ScramblingRoundTripsEveryByte) {
    std::string all;
    // An `int` counter, since a byte would wrap from 255 to 0 and never end the loop. The text
    // includes the zero byte, so nothing may treat it as a terminator.
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    const std::string text = FileCipher::encrypt_name(saveKey, all);
    EXPECT_EQ(text.size(), 2 * all.size());
    EXPECT_TRUE(FileCipher::isHexText(text));
    // Scrambling writes lower-case digits, though `isHexText` accepts both cases.
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_EQ(FileCipher::decrypt_name(saveKey, text), all);
    EXPECT_EQ(cipher.getDecryptSave(cipher.getEncryptSave(all)), all);
    EXPECT_EQ(FileCipher::encrypt_name(saveKey, ""), "");
    EXPECT_EQ(FileCipher::decrypt_name(saveKey, "abc"), ""); // odd length
}

TEST(FileCipherDigits, BytesOutsideTheTableCountAsInvalid) {
    EXPECT_EQ(FileCipher::convert_x("ff"), 255);
    EXPECT_EQ(FileCipher::convert_x("0A"), 10);
    EXPECT_EQ(FileCipher::convert_x("g"), -1);
    EXPECT_EQ(FileCipher::convert_x("\x80"), -1);
    // An invalid digit counts as -1 and the sum goes on: -1 * 16 + -1 = -17. A caller therefore
    // cannot test for -1 alone.
    EXPECT_EQ(FileCipher::convert_x("\xff\xfe"), -17);
    EXPECT_FALSE(FileCipher::isHexText("0a\x80"));
    EXPECT_FALSE(FileCipher::isHexText("0a g"));
    EXPECT_TRUE(FileCipher::isHexText("0123456789abcdefABCDEF"));
    // A save text with such bytes unscrambles without reading past the table.
    EXPECT_EQ(FileCipher::decrypt_name("k", "\x80\x80").size(), 1u);
}

TEST(FileCipherSplit, KeepsOrDropsEmptyPieces) {
    using List = std::vector<std::string>;
    // Four separators give five pieces when empty ones are kept, so joining them with "/" restores
    // the path.
    EXPECT_EQ(FileCipher::split_name("/a//b/", "/", true), (List{"", "a", "", "b", ""}));
    EXPECT_EQ(FileCipher::split_name("/a//b/", "/", false), (List{"a", "b"}));
    EXPECT_EQ(FileCipher::split_name("a::b", "::", true), (List{"a", "b"}));
    // An empty separator splits nothing, and an empty text is still one piece, an empty one.
    EXPECT_EQ(FileCipher::split_name("a/b", "", true), (List{"a/b"}));
    EXPECT_EQ(FileCipher::split_name("", "/", true), (List{""}));
}

TEST_F(FileCipherTest, TheFileLayerReadsThePackageThroughTheCipher) {
    cipher.attach(files());
    // Stored under the scrambled name but requested by the plain one, so the read succeeds only if
    // both the name and the content pass through the cipher.
    const std::string stored =
        scrambled("cards") + "/" + scrambled("deck") + ".plist"; // the package's name
    const Bytes enciphered = cipher.encryptData(bytes("<plist/>"));
    writeFile(root + "resources/" + stored, std::string(enciphered.begin(), enciphered.end()));
    EXPECT_EQ(files().getStringFromFile("cards/deck.plist"), "<plist/>");
    // Nothing in the writable folder is deciphered.
    const std::string saved = writable() + "marked.bin";
    // The same marked bytes that were deciphered from the package must come back untouched from
    // here, so it is the folder that decides and not the marker.
    writeFile(saved, std::string(enciphered.begin(), enciphered.end()));
    EXPECT_EQ(files().getDataFromFile(saved), enciphered);
}

} // namespace
