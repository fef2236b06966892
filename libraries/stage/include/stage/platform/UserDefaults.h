#pragma once

#include <map>
#include <string>

namespace stage {

// Small stored settings by key, kept in "UserDefaults.xml" in the writable
// folder and rewritten (atomically) on every change. A malformed file is
// logged and taken as empty. Main thread only.
class UserDefaults {
public:
    static UserDefaults& getInstance();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void setString(const std::string& key, const std::string& value);
    std::string getString(const std::string& key, const std::string& fallback = "");
    void setInteger(const std::string& key, int value);
    int getInteger(const std::string& key, int fallback = 0);
    void setBool(const std::string& key, bool value);
    bool getBool(const std::string& key, bool fallback = false);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    std::string getFilePath() const;

private:
    UserDefaults() = default;

    // Reads the file when the writable folder is not the one read last.
    void load();
    void save();

    std::map<std::string, std::string> values_;
    std::string loadedFrom_;
};

} // namespace stage
