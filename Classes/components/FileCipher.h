#pragma once

// The three transformations that the game adds to the platform's file layer,
// each under its own key, each the identity while its key is empty:
// - resource data: a file of the package whose first byte is 0xFF holds
//   XXTEA ciphertext of the plain bytes and their length; it is deciphered
//   as it is read (never a file of the writable folder);
// - resource names: every name the code asks for is scrambled the way the
//   package stores it, piece by piece, keeping the last piece's suffixes;
// - the save text: scrambled before the save file is written and unscrambled
//   after it is read.
// Scrambled text is the bytes XORed with the repeating key, two lower-case
// hexadecimal digits per byte.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {
class FileUtils;
}

namespace kartoval {

class FileCipher {
public:
    // The process-wide cipher that start-up attaches to the file layer.
    static FileCipher& getInstance();
    // A cipher of its own, unattached (tests, tools).
    FileCipher() = default;
    FileCipher(const FileCipher&) = delete;
    FileCipher& operator=(const FileCipher&) = delete;

    // Start-up sets the keys once, before the first file is read.
    void setKeys(std::string dataKey, std::string nameKey, std::string saveKey);
    // Installs the data decoder and the name transform on the file layer.
    void attach(stage::FileUtils& files);

    // Deciphers data that starts with the marker, in place; returns it.
    // Marked data that holds no whole ciphertext (fewer than two words, or a
    // length that is not a multiple of four), or whose stored length does
    // not fit, becomes empty with a log line.
    std::vector<std::uint8_t>& decryptData(std::vector<std::uint8_t>& data) const;
    // The package's form of plain data (the inverse of decryptData); empty
    // data stays empty. For the packaging tool and tests.
    std::vector<std::uint8_t> encryptData(const std::vector<std::uint8_t>& data) const;

    std::string getEncryptName(const std::string& name) const;
    std::string getEncryptSave(const std::string& text) const;
    std::string getDecryptSave(const std::string& text) const;
    // Whether the save text is scrambled (its key is set).
    bool scramblesSave() const { return !saveKey_.empty(); }

    static std::string encrypt_name(const std::string& key, const std::string& text);
    // Text of odd length gives the empty text.
    static std::string decrypt_name(const std::string& key, const std::string& text);
    static std::vector<std::string> split_name(const std::string& text,
                                               const std::string& separator, bool keepEmpty);
    // Hexadecimal digits to a number without validation: every other
    // character, bytes of 0x80 and above included, counts as -1.
    static int convert_x(const std::string& text);
    // Whether the text is made only of hexadecimal digits.
    static bool isHexText(const std::string& text);

    // Character code to digit value, -1 for every code that is no digit.
    static const std::array<int, 128> hexDigitValues;
    static constexpr std::uint8_t Marker = 0xFF;

private:
    std::string scrambleName(const std::string& name) const;

    std::string dataKey_;
    std::string nameKey_;
    std::string saveKey_;
    // The file layer calls the name transform from any thread.
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> scrambledNameCache_;
};

} // namespace kartoval
