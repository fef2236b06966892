#include "components/SaveFile.h"

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kartoval {
namespace fs = std::filesystem;

namespace {

SaveFile::Contents unusable(std::string problem) {
    return {SaveFile::Contents::State::Unusable, {}, std::move(problem)};
}

std::string because(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// What the opened descriptor is, when it is not a file the store may read.
std::string problemOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "is a folder";
    }
    if (!S_ISREG(status.st_mode)) {
        return "is not a regular file";
    }
    if (static_cast<unsigned long long>(status.st_size) > SaveFile::MaxBytes) {
        return "is larger than any save file";
    }
    return {};
}

// At most MaxBytes + 1 bytes: a file that grows while it is read is still
// found too large without reading all of it.
bool readBounded(int descriptor, std::string& text) {
    char buffer[16384];
    while (text.size() <= SaveFile::MaxBytes) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

bool isThere(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

SaveFile::SaveFile(std::string path) : path_(std::move(path)) {}

// Opened without blocking (a FIFO with no writer would wait for ever), then
// checked on the descriptor itself, so the file read is the file checked.
SaveFile::Contents SaveFile::readFrom(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT ? Contents{} : unusable(because("cannot be opened"));
    }
    Contents contents;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        contents = unusable(because("cannot be examined"));
    } else if (std::string problem = problemOf(status); !problem.empty()) {
        contents = unusable(std::move(problem));
    } else if (!readBounded(descriptor, contents.text)) {
        contents = unusable(because("cannot be read"));
    } else if (contents.text.size() > MaxBytes) {
        contents = unusable("is larger than any save file");
    } else {
        contents.state = Contents::State::Read;
    }
    ::close(descriptor);
    return contents;
}

std::string SaveFile::getKeptCopyPath(int number) const {
    return path_ + ".damaged-" + std::to_string(number);
}

// Whatever lies at the path (a file, a folder, a link) moves as it is.
bool SaveFile::moveAside() {
    if (!isThere(path_)) {
        return true;
    }
    std::error_code error;
    fs::remove_all(getKeptCopyPath(KeptCopies), error);
    for (int number = KeptCopies - 1; number >= 1; --number) {
        if (isThere(getKeptCopyPath(number))) {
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
    if (!stage::FileUtils::getInstance().writeStringToFile(text, path_, getPreviousPath())) {
        stage::logAt(stage::LogLevel::Error,
                     "Preferences: the save file could not be written; the values are kept in "
                     "memory and written again with the next change");
        return false;
    }
    return true;
}

} // namespace kartoval
