#include "stage/platform/UserDefaults.h"

#include "stage/base/Log.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"

#include <pugixml.hpp>
#include <sstream>

namespace stage {

UserDefaults& UserDefaults::getInstance() {
    static UserDefaults instance;
    return instance;
}

std::string UserDefaults::getFilePath() const {
    return FileUtils::getInstance().getWritablePath() + "UserDefaults.xml";
}

void UserDefaults::load() {
    const std::string path = getFilePath();
    if (path == loadedFrom_) {
        return;
    }
    loadedFrom_ = path;
    values_.clear();
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    const pugi::xml_node root = document.child("userDefaults");
    if (!parsed || !root) {
        logAt(LogLevel::Error, "UserDefaults: '%s' is malformed (%s); starting empty", path.c_str(),
              parsed ? "no <userDefaults>" : parsed.description());
        return;
    }
    for (const pugi::xml_node& entry : root.children("entry")) {
        values_[entry.attribute("key").value()] = entry.text().get();
    }
}

void UserDefaults::save() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("userDefaults");
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key").set_value(key.c_str());
        entry.text().set(value.c_str());
    }
    std::ostringstream text;
    document.save(text, "  ");
    FileUtils::getInstance().writeStringToFile(text.str(), loadedFrom_);
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    load();
    values_[key] = value;
    save();
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) {
    load();
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void UserDefaults::setInteger(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

int UserDefaults::getInteger(const std::string& key, int fallback) {
    return hasKey(key) ? Value(getString(key)).asInt() : fallback;
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setString(key, value ? "true" : "false");
}

bool UserDefaults::getBool(const std::string& key, bool fallback) {
    return hasKey(key) ? Value(getString(key)).asBool() : fallback;
}

bool UserDefaults::hasKey(const std::string& key) {
    load();
    return values_.contains(key);
}

void UserDefaults::deleteValueForKey(const std::string& key) {
    load();
    if (values_.erase(key) > 0) {
        save();
    }
}

} // namespace stage
