#include "components/SaveFile.h"

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kartoval {
namespace fs = std::filesystem;

SaveFile::SaveFile(std::string path) : path_(std::move(path)) {}

std::string SaveFile::read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        stage::logAt(stage::LogLevel::Error, "Preferences: cannot read the save file '%s'",
                     path_.c_str());
        return {};
    }
    return text;
}

bool SaveFile::exists() const {
    std::error_code error;
    return fs::exists(path_, error);
}

std::string SaveFile::getKeptCopyPath(int number) const {
    return path_ + ".damaged-" + std::to_string(number);
}

bool SaveFile::moveAside() {
    std::error_code error;
    if (!fs::exists(path_, error)) {
        return true;
    }
    fs::remove(getKeptCopyPath(KeptCopies), error);
    for (int number = KeptCopies - 1; number >= 1; --number) {
        if (fs::exists(getKeptCopyPath(number), error)) {
            fs::rename(getKeptCopyPath(number), getKeptCopyPath(number + 1), error);
        }
    }
    fs::rename(path_, getKeptCopyPath(1), error);
    if (error) {
        stage::logAt(stage::LogLevel::Error,
                     "Preferences: cannot keep the unreadable save file aside as '%s' (%s); it is "
                     "not overwritten",
                     getKeptCopyPath(1).c_str(), error.message().c_str());
        return false;
    }
    stage::logAt(stage::LogLevel::Warning,
                 "Preferences: the unreadable save file is kept as '%s'; a new one is written",
                 getKeptCopyPath(1).c_str());
    return true;
}

bool SaveFile::write(const std::string& text) {
    if (keepAside_) {
        if (!moveAside()) {
            return false;
        }
        keepAside_ = false;
    }
    if (!stage::FileUtils::getInstance().writeStringToFile(text, path_)) {
        stage::logAt(stage::LogLevel::Error,
                     "Preferences: the save file could not be written; the values are kept in "
                     "memory and written again with the next change");
        return false;
    }
    return true;
}

} // namespace kartoval
