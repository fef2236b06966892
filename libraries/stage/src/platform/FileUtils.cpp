/*
 * Finds resource files by name and replaces files on disk without exposing half-written ones. A
 * lookup puts the name through the optional transform, then tries each search path with each
 * resolution folder under the resource root, and remembers what it finds until a setting that
 * affects paths changes. Writes go to a temporary file beside the target, which is synced and then
 * renamed over it. Leftovers of interrupted writes are removed before a write to the same target
 * and when the writable folder is first used. One mutex guards the settings and the cache;
 * another, shared by the whole process, guards the list of writes in progress.
 */
#include "stage/platform/FileUtils.h"

#include "stage/base/Log.h"
#include "stage/platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {
namespace fs = std::filesystem;

namespace {

constexpr const char* applicationFolder = "thirteen";
// The resource root itself, as a search path.
constexpr const char* rootSearchPath = "";

// An empty path stays empty: a slash there would turn a relative path into one at the file
// system's root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
// result is "/home/u/.local/share/thirteen/".
std::string defaultWritablePath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return withTrailingSlash(data) + applicationFolder + "/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withTrailingSlash(home) + ".local/share/" + applicationFolder + "/";
    }
    return withTrailingSlash(fs::temp_directory_path().string()) + applicationFolder + "/";
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code returns false for a missing or unreachable path, where the
    // other one may throw.
    return fs::is_regular_file(path, error);
}

// write(2) may take only part of the data: if 4 of 10 bytes go through, the loop continues with
// the remaining 6. A signal that interrupts it is no failure. On false, errno still tells the
// reason.
bool writeAll(int descriptor, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing written.
void syncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A write's temporary file: ".<name>.tmp-XXXXXX" beside the target.
constexpr const char* temporaryMarker = ".tmp-";
constexpr size_t uniqueLength = 6; // what mkstemp puts in place of XXXXXX

// The temporary files this process is writing now, which no clean-up may take.
struct WritesInFlight {
    std::mutex mutex;
    std::set<std::string> paths;
};

// Never destroyed: a store's writer thread may still be replacing a file
// while the process's statics are being destroyed at exit.
WritesInFlight& writesInFlight() {
    static WritesInFlight* writes = new WritesInFlight;
    return *writes;
}

// Letters and digits are what mkstemp fills in, so a file that merely resembles a temporary one is
// less likely to match.
bool isUniqueSuffix(std::string_view text) {
    return text.size() == uniqueLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Whether `name` is a temporary file of a write of `target` (any target when empty).
bool isTemporaryOf(std::string_view name, const std::string& target) {
    // The shortest candidate is a dot, one more character and the six unique ones.
    if (name.size() < 2 + uniqueLength || name.front() != '.') {
        return false;
    }
    const std::string_view unique = name.substr(name.size() - uniqueLength);
    // For ".save.json.tmp-a1B2c3" this is "save.json.tmp-", the target's name followed by the
    // marker, and `unique` is "a1B2c3".
    const std::string_view rest = name.substr(1, name.size() - 1 - uniqueLength);
    if (!isUniqueSuffix(unique)) {
        return false;
    }
    const std::string marker(temporaryMarker);
    if (target.empty()) {
        // Something must stand before the marker, because every temporary file carries its
        // target's name.
        return rest.size() > marker.size() && rest.ends_with(marker);
    }
    return rest == target + marker;
}

// Removes what killed writes left in the folder: every temporary file of
// `target`, or of any file when `target` is empty. Returns how many went.
size_t removeTemporaries(const fs::path& folder, const std::string& target) {
    std::error_code error;
    std::vector<fs::path> stale;
    // Collected first and removed afterwards, so the folder does not change while it is being
    // listed. A folder that cannot be opened simply yields no entries.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (isTemporaryOf(entry.path().filename().string(), target)) {
            stale.push_back(entry.path());
        }
    }
    WritesInFlight& writes = writesInFlight();
    // replaceFile creates and registers its temporary file under this same lock, so a file made by
    // this process cannot be seen here before it is on the list.
    std::lock_guard lock(writes.mutex);
    size_t removed = 0;
    for (const fs::path& path : stale) {
        if (!writes.paths.contains(path.string()) && fs::remove(path, error)) {
            ++removed;
        }
    }
    return removed;
}

// The mode a new file gets from open(2): 0666 less the process's umask.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
        }
    }
    return 0644;
}

// The target keeps its permission bits; a new file gets the usual ones
// (mkstemp's 0600 would hide it from everything else on the machine).
void takeMode(int descriptor, const std::string& fullPath) {
    struct stat existing {};
    const mode_t mode =
        ::stat(fullPath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    ::fchmod(descriptor, mode);
}

// Renames the file that is about to be replaced to `previousPath`; a
// missing file is nothing to keep.
void keepPrevious(const std::string& fullPath, const std::string& previousPath) {
    if (::rename(fullPath.c_str(), previousPath.c_str()) != 0 && errno != ENOENT) {
        logAt(LogLevel::Warning, "FileUtils: cannot keep '%s' as '%s': %s; it is replaced",
              fullPath.c_str(), previousPath.c_str(), std::strerror(errno));
    }
}

// Writes the new content beside the target and renames it into place, so a reader sees either the
// old file or the new one. The temporary file has to be in the same folder, as rename does not
// work across file systems. With `previousPath`, the old file is kept under that name.
bool replaceFile(const uint8_t* bytes, size_t size, const std::string& fullPath,
                 const std::string* previousPath = nullptr) {
    const fs::path target(fullPath);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    // An error is not checked here; if the folder is missing, mkstemp fails and the reason is
    // logged there.
    fs::create_directories(folder, error);
    const std::string name = target.filename().string();
    removeTemporaries(folder, name);
    std::string temporary = (folder / ("." + name + temporaryMarker + "XXXXXX")).string();
    int descriptor = -1;
    {
        WritesInFlight& writes = writesInFlight();
        std::lock_guard lock(writes.mutex);
        // Creating and registering happen under one lock, so no clean-up can come between them.
        // mkstemp writes the final name into `temporary`.
        descriptor = ::mkstemp(temporary.data());
        if (descriptor >= 0) {
            writes.paths.insert(temporary);
        }
    }
    if (descriptor < 0) {
        logAt(LogLevel::Error, "FileUtils: cannot write '%s': %s", fullPath.c_str(),
              std::strerror(errno));
        return false;
    }
    // Done before the rename, so the target never appears with mkstemp's narrow mode.
    takeMode(descriptor, fullPath);
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // new name on an incomplete file.
    const bool written = writeAll(descriptor, bytes, size) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    // Only once the new content is complete, so a failed write leaves the current file under its
    // own name.
    if (written && closed && previousPath) {
        keepPrevious(fullPath, *previousPath);
    }
    const bool renamed = written && closed && ::rename(temporary.c_str(), fullPath.c_str()) == 0;
    // Saved now, because unlink and the calls after it may overwrite errno.
    const int failure = errno;
    if (!renamed) {
        ::unlink(temporary.c_str());
    }
    {
        WritesInFlight& writes = writesInFlight();
        std::lock_guard lock(writes.mutex);
        // Taken off the list only after the file was renamed or deleted, as a clean-up could
        // remove it until then.
        writes.paths.erase(temporary);
    }
    if (!renamed) {
        logAt(LogLevel::Error, "FileUtils: cannot write '%s': %s", fullPath.c_str(),
              std::strerror(failure));
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : resourceRoot_(gameResourcesFolder()) {}

// Copies the function under the lock and calls it after releasing it, so a transform may use
// FileUtils itself. Empty and absolute paths are returned as they are.
std::string FileUtils::transformed(const std::string& path) const {
    NameTransform transform;
    {
        std::lock_guard lock(mutex_);
        transform = nameTransform_;
    }
    if (!transform || path.empty() || fs::path(path).is_absolute()) {
        return path;
    }
    return transform(path);
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard lock(mutex_);
    resourceRoot_ = withTrailingSlash(path);
    // Cached paths were built from the old root.
    fullPathCache_.clear();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard lock(mutex_);
    return resourceRoot_;
}

// Shared by the setters of both lists; `list` must be a member guarded by mutex_. Paths are
// transformed before the lock is taken, because `transformed` takes it too. Their given order is
// kept: adding a, b in front of x gives a, b, x.
void FileUtils::storePaths(std::vector<std::string>& list, const std::vector<std::string>& paths,
                           Placement placement) {
    std::vector<std::string> stored;
    for (const std::string& path : paths) {
        stored.push_back(transformed(path));
    }
    std::lock_guard lock(mutex_);
    if (placement == Placement::Replace) {
        list.clear();
    }
    list.insert(placement == Placement::Front ? list.begin() : list.end(), stored.begin(),
                stored.end());
    fullPathCache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    storePaths(searchPaths_, paths, Placement::Replace);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    {
        // Without a list the resource root is searched: the first path joins it
        // rather than replacing it, so files at the root keep resolving.
        std::lock_guard lock(mutex_);
        // For a first path "hd", the list becomes "hd", root when added in front and root, "hd"
        // when added at the back.
        if (searchPaths_.empty()) {
            searchPaths_.push_back(rootSearchPath);
        }
    }
    storePaths(searchPaths_, {path}, front ? Placement::Front : Placement::Back);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setResolutionOrder(const std::vector<std::string>& folders) {
    storePaths(resolutionOrder_, folders, Placement::Replace);
}

void FileUtils::addResolutionOrder(const std::string& folder, bool front) {
    storePaths(resolutionOrder_, {folder}, front ? Placement::Front : Placement::Back);
}

std::vector<std::string> FileUtils::getResolutionOrder() const {
    std::lock_guard lock(mutex_);
    return resolutionOrder_;
}

// Reads resourceRoot_, so the caller must hold mutex_. With the root "/game/", "hd" becomes
// "/game/hd/", while an absolute path ignores the root.
std::string FileUtils::searchBase(const std::string& searchPath) const {
    if (fs::path(searchPath).is_absolute()) {
        return withTrailingSlash(searchPath);
    }
    return withTrailingSlash(resourceRoot_ + searchPath);
}

// The first match wins, and the caller must hold mutex_. For the search path "hd" and the folder
// "large", "hd/large/a.png" is tried before "hd/a.png", and only then the next search path.
std::string FileUtils::lookUp(const std::string& name) const {
    const std::vector<std::string> defaultPaths{rootSearchPath};
    const auto& searchPaths = searchPaths_.empty() ? defaultPaths : searchPaths_;
    for (const std::string& searchPath : searchPaths) {
        const std::string base = searchBase(searchPath);
        for (const std::string& folder : resolutionOrder_) {
            const std::string candidate = withTrailingSlash(base + folder) + name;
            if (isRegularFile(candidate)) {
                return candidate;
            }
        }
        if (isRegularFile(base + name)) {
            return base + name;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (fs::path(name).is_absolute()) {
        // An absolute name skips the transform, the search paths and the cache, and is checked on
        // disk every time.
        return isRegularFile(name) ? name : std::string();
    }
    const std::string stored = transformed(name);
    std::lock_guard lock(mutex_);
    // The key is the name as the caller gave it, not the transformed one.
    if (const auto cached = fullPathCache_.find(name); cached != fullPathCache_.end()) {
        return cached->second;
    }
    std::string fullPath = lookUp(stored);
    // Misses are not remembered, so a file that appears later is found by the next call.
    if (!fullPath.empty()) {
        fullPathCache_.emplace(name, fullPath);
    }
    return fullPath;
}

bool FileUtils::isFileExist(const std::string& name) {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isCachedFullPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // The cache is keyed by name, so looking for a full path means going through all entries.
    for (const auto& [name, fullPath] : fullPathCache_) {
        if (fullPath == path) {
            return true;
        }
    }
    return false;
}

// Cached hits are returned without another look at the disk, so a file that moved or vanished
// keeps its old path until the cache is emptied.
void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(mutex_);
    fullPathCache_.clear();
}

// Creates the folder on each call if needed. The first call for a path also removes leftovers of
// earlier runs; deciding that under the lock lets just one thread do it, while the disk work runs
// after the lock is released.
std::string FileUtils::getWritablePath() {
    std::string path;
    bool firstUse = false;
    {
        std::lock_guard lock(mutex_);
        if (writablePath_.empty()) {
            writablePath_ = defaultWritablePath();
        }
        path = writablePath_;
        firstUse = sweptWritablePath_ != path;
        // Only the latest path is remembered, so switching to another folder and back sweeps the
        // first one again.
        sweptWritablePath_ = path;
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        logAt(LogLevel::Error, "FileUtils: cannot create the writable folder '%s': %s",
              path.c_str(), error.message().c_str());
    } else if (firstUse) {
        removeStaleTemporaryFiles(path);
    }
    return path;
}

size_t FileUtils::removeStaleTemporaryFiles(const std::string& folder) {
    const size_t removed = removeTemporaries(folder, "");
    if (removed > 0) {
        logAt(LogLevel::Info,
              "FileUtils: removed %zu temporary files left by interrupted writes "
              "in '%s'",
              removed, folder.c_str());
    }
    return removed;
}

// An empty path brings back the default at the next getWritablePath. The new folder is created and
// swept then, not here.
void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    writablePath_ = withTrailingSlash(path);
}

// Compares text. The trailing slash on the writable path keeps "/data/thirteen2/a" from counting
// as inside "/data/thirteen/".
bool FileUtils::isInWritableFolder(const std::string& fullPath) {
    return fullPath.starts_with(getWritablePath());
}

// A missing file and an empty one both give an empty vector; isFileExist tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    const std::string fullPath = fullPathForFilename(name);
    if (fullPath.empty()) {
        return {};
    }
    std::ifstream in(fullPath, std::ios::binary);
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        logAt(LogLevel::Error, "FileUtils: cannot read '%s'", fullPath.c_str());
        return {};
    }
    DataDecoder decoder;
    {
        std::lock_guard lock(mutex_);
        // Copied so that decoding, which may take long, runs without holding the lock.
        decoder = decoder_;
    }
    // Files in the writable folder are skipped because the write methods here store their bytes as
    // given, with nothing to decode.
    if (decoder && !data.empty() && !isInWritableFolder(fullPath)) {
        decoder(data);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    const std::vector<uint8_t> data = getDataFromFile(name);
    return {data.begin(), data.end()};
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return replaceFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return replaceFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath,
                                  const std::string& previousPath) {
    return replaceFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), fullPath,
                       &previousPath);
}

// The cache holds paths and no contents, so it stays valid.
void FileUtils::setDataDecoder(DataDecoder decoder) {
    std::lock_guard lock(mutex_);
    decoder_ = std::move(decoder);
}

// Paths already stored were transformed when they were added and are not converted again, so the
// transform should be set before the search paths and resolution folders.
void FileUtils::setNameTransform(NameTransform transform) {
    std::lock_guard lock(mutex_);
    nameTransform_ = std::move(transform);
    fullPathCache_.clear();
}

} // namespace stage
