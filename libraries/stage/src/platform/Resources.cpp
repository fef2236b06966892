/*
 * Works out the folder that resources are read from and builds paths below it. The folder set by
 * setResourcesFolder() wins, then the environment variable, then a place relative to the
 * executable. The choice is made anew on each call, and a non-empty folder ends in a slash so that
 * callers can simply append to it.
 */
#include "stage/platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace stage {
namespace fs = std::filesystem;

namespace {

constexpr const char* resourceRootVariable = "STAGE_RESOURCE_ROOT";

struct Override {
    std::mutex mutex;
    std::string folder;
};

Override& override() {
    static Override instance;
    return instance;
}

// An empty path stays empty instead of becoming "/", so setResourcesFolder("") removes the
// override.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

} // namespace

std::string executableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : withTrailingSlash(executable.parent_path().string());
}

std::string resourcesFolder() {
    {
        Override& set = override();
        std::lock_guard lock(set.mutex);
        if (!set.folder.empty()) {
            return set.folder;
        }
    }
    if (const char* fromEnvironment = std::getenv(resourceRootVariable);
        fromEnvironment && *fromEnvironment) {
        return withTrailingSlash(fromEnvironment);
    }
    // For /opt/app/bin/game the folder is "/opt/app/bin/"; the first parent_path() only drops the
    // trailing slash, the second leaves /opt/app, which gives /opt/app/resources/.
    const fs::path beside = fs::path(executableFolder()).parent_path().parent_path() / "resources";
    return withTrailingSlash(beside.lexically_normal().string());
}

void setResourcesFolder(const std::string& path) {
    Override& set = override();
    std::lock_guard lock(set.mutex);
    set.folder = withTrailingSlash(path);
}

std::string stageResourcePath(const std::string& relative) {
    return resourcesFolder() + "stage/" + relative;
}

std::string gameResourcesFolder() {
    return resourcesFolder() + "game/";
}

} // namespace stage
