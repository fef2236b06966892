#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

// The file layer: where resources are looked up, the writable folder, and
// reading and writing whole files. Safe to call from any thread; the hooks
// run on the calling thread.
//
// A relative name is looked up in every search path in order, and within
// each search path in every resolution-order folder in order, then in the
// search path itself. Relative search paths are relative to the resource
// root. Absolute names are used as they stand.
class FileUtils {
public:
    static FileUtils& getInstance();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder relative search paths start from; by default the game's
    // resources beside the executable (`gameResourcesFolder()`, read when the
    // file layer starts). Clears the cache.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;

    // The name transform applies to relative paths and folders as they are
    // added. Each of these clears the cache. With no search path set, the
    // resource root is the only one; the first `addSearchPath` keeps it in
    // the list (as "", behind a path added in front, before one added at the
    // back). `setSearchPaths` takes the list as it is.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    void setResolutionOrder(const std::vector<std::string>& folders);
    void addResolutionOrder(const std::string& folder, bool front = false);
    std::vector<std::string> getResolutionOrder() const;

    // The full path of an existing file, or empty. Found names are cached.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name);
    // Whether `path` is a full path that a lookup has returned.
    bool isCachedFullPath(const std::string& path) const;
    void purgeCachedEntries();

    // The folder the app may write to, ending in "/", created when first
    // asked for: $XDG_DATA_HOME/thirteen/ (or ~/.local/share/thirteen/) unless
    // set (tests set a temporary folder). When a folder is first asked for,
    // the temporary files of interrupted writes in it are removed.
    std::string getWritablePath();
    // Removes the temporary files that killed writes left in the folder
    // (not those of writes running now); returns how many. Logged.
    size_t removeStaleTemporaryFiles(const std::string& folder);
    void setWritablePath(const std::string& path);

    // A whole file, empty when it is missing or unreadable. Files outside the
    // writable folder go through the data decoder.
    std::vector<uint8_t> getDataFromFile(const std::string& name);
    std::string getStringFromFile(const std::string& name);
    // Replaces the file as a whole: the bytes go to a temporary file in the
    // same folder (".<name>.tmp-XXXXXX"), which is flushed to disk and renamed
    // over the target, so a crash leaves either the old file or the new one.
    // Temporary files that earlier, killed writes of the same file left are
    // removed first. The file keeps its permission bits (a new one gets 0666
    // less the umask). Creates missing folders. False (and logged) on
    // failure, with the old file untouched.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    // The same replacement, keeping the file it replaces: once the new bytes
    // are on disk, the old file is renamed to `previousPath` (same folder)
    // and the new one renamed into its place, so that the folder holds the
    // new file and the one before it. A crash between the two renames leaves
    // no file at `fullPath` and the old one at `previousPath`. When the old
    // file cannot be kept (logged) the replacement goes ahead without it.
    // False (and logged) when the new file did not take its place.
    bool writeStringToFile(const std::string& text, const std::string& fullPath,
                           const std::string& previousPath);

    // Deciphers resource data after a read.
    using DataDecoder = std::function<void(std::vector<uint8_t>&)>;
    void setDataDecoder(DataDecoder decoder);
    // Turns the names and folders the code asks for into the names stored in
    // the package (scrambling); relative paths only, empty names untouched.
    using NameTransform = std::function<std::string(const std::string&)>;
    void setNameTransform(NameTransform transform);

private:
    FileUtils();

    enum class Placement { Replace, Front, Back };
    void storePaths(std::vector<std::string>& list, const std::vector<std::string>& paths,
                    Placement placement);
    std::string transformed(const std::string& path) const;
    std::string searchBase(const std::string& searchPath) const;
    std::string lookUp(const std::string& name) const;
    bool isInWritableFolder(const std::string& fullPath);

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutionOrder_;
    std::unordered_map<std::string, std::string> fullPathCache_;
    std::string writablePath_;
    std::string sweptWritablePath_;
    DataDecoder decoder_;
    NameTransform nameTransform_;
};

} // namespace stage
