#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace uxtest {

// Where the render tests write the PNGs people look at: $UX_SNAPSHOT_DIR, or
// the test's temporary folder.
inline std::filesystem::path snapshotPath(const std::string& name) {
    const char* folder = std::getenv("UX_SNAPSHOT_DIR");
    return std::filesystem::path(folder ? folder : ::testing::TempDir()) / name;
}

} // namespace uxtest
