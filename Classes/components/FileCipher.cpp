/*
 * Turns resource data, resource names and the save text into their stored forms and back. attach
 * hands two callbacks to the file layer: bytes just read go through decryptData, and requested
 * names go through getEncryptName, which caches its answers under a mutex. The save text takes a
 * separate path, with the preferences store calling getEncryptSave and getDecryptSave itself.
 * Names and save text share one XOR-and-hex routine, while resource data uses XXTEA on 32-bit
 * words. The keys must be set before the first read, because the callbacks use whatever keys are
 * there when they run.
 */
#include "components/FileCipher.h"

#include "components/Xxtea.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"


namespace kartoval {
namespace {

// Being constexpr, this lets the table be filled at compile time, so it is ready before the
// initialiser of any other static object could use it.
constexpr std::array<int, 128> makeHexDigitValues() {
    std::array<int, 128> values{};
    for (int& value : values) {
        value = -1;
    }
    for (int digit = 0; digit < 10; ++digit) {
        values['0' + digit] = digit;
    }
    for (int letter = 0; letter < 6; ++letter) {
        values['a' + letter] = 10 + letter;
        values['A' + letter] = 10 + letter;
    }
    return values;
}

int hexValue(char c) {
    // Where char is signed, a byte of 0x80 or above would be a negative index; as an unsigned char
    // it is at least 128 and fails the size check instead.
    const auto code = static_cast<unsigned char>(c);
    return code < FileCipher::hexDigitValues.size() ? FileCipher::hexDigitValues[code] : -1;
}

// Words are little-endian whatever the machine's own byte order: bytes 01 02 00 00 give 0x0201.
// writeWord must keep the same order, or stored data no longer reads back.
std::uint32_t readWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void writeWord(std::uint32_t word, std::uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
}

char keyByte(const std::string& key, std::size_t i) {
    // An empty key would make the remainder a division by zero. The zero byte leaves the text
    // unchanged under XOR.
    return key.empty() ? '\0' : key[i % key.size()];
}

} // namespace

const std::array<int, 128> FileCipher::hexDigitValues = makeHexDigitValues();

FileCipher& FileCipher::getInstance() {
    static FileCipher instance;
    return instance;
}

void FileCipher::setKeys(std::string dataKey, std::string nameKey, std::string saveKey) {
    dataKey_ = std::move(dataKey);
    nameKey_ = std::move(nameKey);
    saveKey_ = std::move(saveKey);
    std::lock_guard lock(cacheMutex_);
    // Cached names were made with the old name key, so they must go when the keys change.
    scrambledNameCache_.clear();
}

void FileCipher::attach(stage::FileUtils& files) {
    // Both callbacks hold this object's address, so the cipher must live as long as the file layer
    // can call them.
    files.setDataDecoder([this](std::vector<std::uint8_t>& data) { decryptData(data); });
    files.setNameTransform([this](const std::string& name) { return getEncryptName(name); });
}

std::vector<std::uint8_t>& FileCipher::decryptData(std::vector<std::uint8_t>& data) const {
    if (dataKey_.empty() || data.empty() || data[0] != Marker) {
        return data;
    }
    const std::size_t cipherBytes = data.size() - 1;
    // XXTEA works on whole 32-bit words and needs at least two, which here are one word of data
    // and the length word.
    if (cipherBytes < 8 || cipherBytes % 4 != 0) {
        stage::logAt(stage::LogLevel::Error,
                     "FileCipher: enciphered data of %zu bytes holds no whole ciphertext; read "
                     "as empty",
                     data.size());
        data.clear();
        return data;
    }
    std::vector<std::uint32_t> words(cipherBytes / 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = readWord(&data[1 + 4 * i]);
    }
    xxtea::decipher(words, xxtea::makeKey(dataKey_));
    const std::size_t wordCount = words.size();
    const std::size_t length = words.back();
    // The last word is the plain length, and padding adds at most three bytes. With 3 words, 8
    // bytes come before the length word, so only lengths 5 to 8 fit. Adding 7 on the left avoids
    // an unsigned subtraction.
    if (length + 7 < 4 * wordCount || length > 4 * wordCount - 4) {
        stage::logAt(stage::LogLevel::Error,
                     "FileCipher: enciphered data of %zu bytes has a wrong length; read as empty",
                     data.size());
        data.clear();
        return data;
    }
    // The words are a copy, so the plain bytes can overwrite the buffer from its start. This first
    // resize drops the marker's byte, and the last one cuts off the padding and the length word.
    data.resize(4 * wordCount);
    for (std::size_t i = 0; i < wordCount; ++i) {
        writeWord(words[i], &data[4 * i]);
    }
    data.resize(length);
    return data;
}

std::vector<std::uint8_t> FileCipher::encryptData(const std::vector<std::uint8_t>& data) const {
    if (dataKey_.empty() || data.empty()) {
        return data;
    }
    std::vector<std::uint8_t> padded(data);
    // Rounds up to whole words with zero bytes. Five bytes become 8, which makes two data words, a
    // third for the length, and 13 bytes of result with the marker.
    padded.resize((data.size() + 3) / 4 * 4, 0);
    std::vector<std::uint32_t> words(padded.size() / 4 + 1);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        words[i] = readWord(&padded[4 * i]);
    }
    words.back() = static_cast<std::uint32_t>(data.size());
    xxtea::encipher(words, xxtea::makeKey(dataKey_));
    std::vector<std::uint8_t> result(1 + 4 * words.size());
    result[0] = Marker;
    for (std::size_t i = 0; i < words.size(); ++i) {
        writeWord(words[i], &result[1 + 4 * i]);
    }
    return result;
}

std::string FileCipher::getEncryptName(const std::string& name) const {
    if (nameKey_.empty()) {
        return name;
    }
    {
        // The lock ends with this block, so the mutex is not held while the file layer is asked
        // about the name below.
        std::lock_guard lock(cacheMutex_);
        if (const auto cached = scrambledNameCache_.find(name); cached != scrambledNameCache_.end()) {
            return cached->second;
        }
    }
    stage::FileUtils& files = stage::FileUtils::getInstance();
    // Paths in the writable folder, and full paths the file layer has already resolved, name real
    // files as they stand; scrambling them would point elsewhere.
    const bool kept = name.find(files.getWritablePath()) != std::string::npos ||
                      files.isCachedFullPath(name);
    std::string result = kept ? name : scrambleName(name);
    std::lock_guard lock(cacheMutex_);
    // Two threads may both have worked out the same name; emplace keeps the first entry, and the
    // results are equal.
    scrambledNameCache_.emplace(name, result);
    return result;
}

std::string FileCipher::scrambleName(const std::string& name) const {
    // Empty pieces are kept so that a leading or doubled slash survives. For "img/card.9.png",
    // "img" and "card" are scrambled separately, each from the key's first byte, and ".9.png" is
    // put back as it was. Dots in folder names get no such treatment.
    const std::vector<std::string> pieces = split_name(name, "/", true);
    std::string result;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        std::string part = pieces[i];
        std::string suffix;
        if (last && part.find('.') != std::string::npos) {
            const std::vector<std::string> dotted = split_name(part, ".", true);
            part = dotted.front();
            for (std::size_t d = 1; d < dotted.size(); ++d) {
                suffix += "." + dotted[d];
            }
        }
        result += encrypt_name(nameKey_, part);
        if (!last) {
            result += "/";
        }
        result += suffix;
    }
    return result;
}

std::string FileCipher::getEncryptSave(const std::string& text) const {
    return saveKey_.empty() ? text : encrypt_name(saveKey_, text);
}

std::string FileCipher::getDecryptSave(const std::string& text) const {
    return saveKey_.empty() ? text : decrypt_name(saveKey_, text);
}

std::string FileCipher::encrypt_name(const std::string& key, const std::string& text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string result;
    result.reserve(2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The XOR is done in int and may be negative; the cast keeps its low eight bits, so both
        // digit indexes stay within 0 to 15. 'A' (0x41) under key byte 'k' (0x6B) gives 0x2A,
        // written "2a".
        const auto value = static_cast<unsigned char>(text[i] ^ keyByte(key, i));
        result += digits[value >> 4];
        result += digits[value & 0x0F];
    }
    return result;
}

std::string FileCipher::decrypt_name(const std::string& key, const std::string& text) {
    if (text.size() % 2 != 0) {
        return {};
    }
    std::string result;
    result.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        // A character that is no digit counts as -1 and yields a wrong byte without any error, so
        // callers that need to know test the text with isHexText first, as the preferences store
        // does.
        const int value = hexValue(text[2 * i]) * 16 + hexValue(text[2 * i + 1]);
        result += static_cast<char>((value ^ keyByte(key, i)) & 0xFF);
    }
    return result;
}

std::vector<std::string> FileCipher::split_name(const std::string& text,
                                                const std::string& separator, bool keepEmpty) {
    // An empty separator is found at every position without moving start, so the loop below would
    // never end.
    if (separator.empty()) {
        return {text};
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        // With keepEmpty, "a//b" split at "/" gives "a", "" and "b"; without it, "a" and "b".
        // Empty text with keepEmpty gives one empty piece, so scrambleName can rely on a first
        // piece.
        if (keepEmpty || end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        if (found == std::string::npos) {
            return pieces;
        }
        start = found + separator.size();
    }
}

// "1f" gives 1 * 16 + 15 = 31, and "1g" gives 16 - 1 = 15.
int FileCipher::convert_x(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    // Unsigned arithmetic wraps where a long text would overflow an int.
    auto value = static_cast<unsigned>(hexValue(text[0]));
    for (std::size_t i = 1; i < text.size(); ++i) {
        value = value * 16u + static_cast<unsigned>(hexValue(text[i]));
    }
    return static_cast<int>(value);
}

// Empty text passes, so a caller that must refuse it tests for that separately.
bool FileCipher::isHexText(const std::string& text) {
    for (const char c : text) {
        if (hexValue(c) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace kartoval
