#pragma once

#include <map>
#include <string>

namespace stage {

// Small stored settings by key, kept in "UserDefaults.xml" in the writable
// folder and rewritten (atomically) on every change. Values read back byte
// for byte, whatever they hold (line ends, NUL, blanks); a key that is empty
// or holds control characters is refused with a log line. A file that cannot
// be read or parsed is renamed aside ("UserDefaults.xml.unreadable", then
// "-2", ...) with a log line, so starting empty never overwrites it. Setters
// and deletion report whether the change reached the disk (false, logged,
// when it did not; the value is still set for this run). Main thread only.
class UserDefaults {
public:
    static UserDefaults& getInstance();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    bool setString(const std::string& key, const std::string& value);
    std::string getString(const std::string& key, const std::string& fallback = "");
    bool setInteger(const std::string& key, int value);
    int getInteger(const std::string& key, int fallback = 0);
    bool setBool(const std::string& key, bool value);
    bool getBool(const std::string& key, bool fallback = false);
    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);

    std::string getFilePath() const;

private:
    UserDefaults() = default;

    // Reads the file when the writable folder is not the one read last.
    void load();
    bool save();
    // Renames the file out of the way of the next write, with a log line.
    static void keepAside(const std::string& path, const std::string& why);

    std::map<std::string, std::string> values_;
    std::string loadedFrom_;
};

} // namespace stage
