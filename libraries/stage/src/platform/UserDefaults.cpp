/*
 * Keeps settings as strings in a map that mirrors an XML file in the writable folder. Reads and
 * changes first go through load(), which reads the file only when its path differs from the one
 * last loaded, and a change then rewrites the whole file through save(). Integers and booleans are
 * stored as text and converted back on reading. A file that is empty, unreadable or malformed is
 * renamed, not overwritten, and the settings start empty.
 */
#include "stage/platform/UserDefaults.h"

#include "stage/base/Log.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

namespace stage {
namespace fs = std::filesystem;

namespace {

// Entries whose text XML would not give back byte for byte (line ends, NUL
// and other control characters, blanks at either end, which the parser drops
// or normalises) are stored with these bytes and '%' as %XX, marked
// `escaped="1"`; every other value is stored as it is.
bool needsEscaping(unsigned char c) {
    // The parameter is unsigned because a plain char may be negative for bytes from 0x80 up, which
    // would then pass as control characters. UTF-8 text therefore stays as it is. '%' is included
    // so that a literal one is not taken for the start of a code.
    return c < 0x20 || c == 0x7f || c == '%';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Decides for save() whether a value needs the escaped form. An empty value counts as plain, and
// blanks matter only at the two ends: "a b" is plain, "a " is not.
bool storedPlain(const std::string& value) {
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()))) {
        return false;
    }
    for (unsigned char c : value) {
        if (needsEscaping(c)) {
            return false;
        }
    }
    return true;
}

// "50%" becomes "50%25" and " a" becomes "%20a". The codes use upper-case digits, while unescape()
// accepts both cases.
std::string escaped(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // One blank at each end is enough: "  a" becomes "%20 a", whose text no longer starts with
        // a blank, so the second space is kept by the parser.
        const bool edge = (i == 0 || i + 1 == value.size()) && isBlank(value[i]);
        if (needsEscaping(c) || edge) {
            text += '%';
            text += hex[c >> 4];
            text += hex[c & 15];
        } else {
            text += value[i];
        }
    }
    return text;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit, which unescape() takes as
// damage.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// False when the text is not a well-formed escaped value.
bool unescape(const std::string& text, std::string& value) {
    value.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            value += text[i];
            continue;
        }
        // Both digits must lie inside the text. "%41" has size 3, so at i = 0 the test 2 < 3 holds
        // and the result is 4 * 16 + 1 = 65, the letter A; "%4" fails the test and the whole value
        // is rejected.
        const bool complete = i + 2 < text.size();
        const int high = complete ? hexDigit(text[i + 1]) : -1;
        const int low = complete ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return false;
        }
        value += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step moves past the '%'.
        i += 2;
    }
    return true;
}

// A key must survive as an XML attribute: not empty, no control characters.
bool storableKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// A free name beside `path` for a file kept aside: path.unreadable, then
// path.unreadable-2, -3, ...
std::string asideName(const std::string& path) {
    std::string name = path + ".unreadable";
    std::error_code error;
    for (int number = 2; fs::exists(name, error); ++number) {
        name = path + ".unreadable-" + std::to_string(number);
    }
    return name;
}

} // namespace

UserDefaults& UserDefaults::getInstance() {
    static UserDefaults instance;
    return instance;
}

std::string UserDefaults::getFilePath() const {
    return FileUtils::getInstance().getWritablePath() + "UserDefaults.xml";
}

// Moves the file away so that the next save() writes a new one at `path` and leaves the old
// content under its other name. `why` is worked into the log message after "is".
void UserDefaults::keepAside(const std::string& path, const std::string& why) {
    const std::string aside = asideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        logAt(LogLevel::Error, "UserDefaults: '%s' is %s and cannot be kept aside (%s)",
              path.c_str(), why.c_str(), error.message().c_str());
        return;
    }
    logAt(LogLevel::Error, "UserDefaults: '%s' is %s; kept as '%s', starting empty", path.c_str(),
          why.c_str(), aside.c_str());
}

void UserDefaults::load() {
    const std::string path = getFilePath();
    // The path is asked for each time, so a change of the writable folder switches to that
    // folder's settings, and the values held for the old one are dropped from memory.
    if (path == loadedFrom_) {
        return;
    }
    // Set before the file is looked at, for two reasons: a missing or rejected file is not
    // examined again on every access, and save() takes its target from here even when there was
    // nothing to read.
    loadedFrom_ = path;
    values_.clear();
    std::error_code error;
    if (!fs::exists(path, error)) {
        return;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        // Cut to nothing, or not readable: either way the next write must not
        // replace what may still be recovered.
        keepAside(path, fs::file_size(path, error) == 0 ? "empty" : "unreadable");
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    const pugi::xml_node root = document.child("userDefaults");
    // Text that parses but has another root element is rejected too, since taking it for an empty
    // set of settings would let the next save() replace it.
    if (!parsed || !root) {
        keepAside(path, std::string("malformed (") +
                            (parsed ? "no <userDefaults>" : parsed.description()) + ")");
        return;
    }
    for (const pugi::xml_node& entry : root.children("entry")) {
        const std::string key = entry.attribute("key").value();
        const std::string text = entry.text().get();
        std::string value;
        // A missing attribute reads as false, so an entry without the mark is taken literally, and
        // a '%' in it stays a '%'.
        if (!entry.attribute("escaped").as_bool()) {
            value = text;
        } else if (!unescape(text, value)) {
            logAt(LogLevel::Warning, "UserDefaults: the value of '%s' is damaged; left out",
                  key.c_str());
            continue;
        }
        // When a key occurs twice in the file, the later entry wins.
        values_[key] = value;
    }
}

// Writes the whole map to loadedFrom_, so load() must have run before. When writing fails, the map
// keeps the new values, and the next successful save() stores them as well.
bool UserDefaults::save() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("userDefaults");
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key").set_value(key.c_str());
        if (storedPlain(value)) {
            entry.text().set(value.c_str());
        } else {
            entry.append_attribute("escaped").set_value("1");
            entry.text().set(escaped(value).c_str());
        }
    }
    std::ostringstream text;
    document.save(text, "  ");
    if (!FileUtils::getInstance().writeStringToFile(text.str(), loadedFrom_)) {
        logAt(LogLevel::Error, "UserDefaults: the settings could not be stored in '%s'",
              loadedFrom_.c_str());
        return false;
    }
    return true;
}

bool UserDefaults::setString(const std::string& key, const std::string& value) {
    // Checked before load(), so a refused key leaves both the map and the file untouched.
    if (!storableKey(key)) {
        logAt(LogLevel::Error, "UserDefaults: a key that is empty or holds control characters "
                               "cannot be stored; refused");
        return false;
    }
    // Must come before the assignment: a load that happened later would clear the map, and saving
    // without it would drop the entries already in the file.
    load();
    values_[key] = value;
    return save();
}

// The fallback is for missing keys only; a stored empty string is returned as such.
std::string UserDefaults::getString(const std::string& key, const std::string& fallback) {
    load();
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

bool UserDefaults::setInteger(const std::string& key, int value) {
    return setString(key, std::to_string(value));
}

int UserDefaults::getInteger(const std::string& key, int fallback) {
    // The key is tested first so that the fallback stands for a missing key alone. Text that is
    // present goes through Value's conversion even if it was stored with setString().
    return hasKey(key) ? Value(getString(key)).asInt() : fallback;
}

bool UserDefaults::setBool(const std::string& key, bool value) {
    return setString(key, value ? "true" : "false");
}

bool UserDefaults::getBool(const std::string& key, bool fallback) {
    return hasKey(key) ? Value(getString(key)).asBool() : fallback;
}

bool UserDefaults::hasKey(const std::string& key) {
    load();
    return values_.contains(key);
}

bool UserDefaults::deleteValueForKey(const std::string& key) {
    load();
    // Deleting a key that is not there counts as success and writes nothing; the file is rewritten
    // only when an entry was really removed.
    return values_.erase(key) == 0 || save();
}

} // namespace stage
