/*
 * Gives each file test its own disk area and a file layer in a known state. SetUp creates a
 * uniquely named folder, points the shared FileUtils object at two folders inside it and clears
 * the lists and hooks; TearDown drops the hooks and then deletes the folder. The reset is needed
 * because the same object serves all tests in the process.
 */
#pragma once

#include "stage/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace stagetest {

// A fresh temporary resource root and writable folder per test, and a file
// layer without search paths, folders or hooks.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stage-files-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so pattern holds the real
        // folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        std::filesystem::create_directories(root + "resources");
        std::filesystem::create_directories(root + "writable");
        files().setResourceRoot(root + "resources");
        files().setWritablePath(root + "writable");
        files().setSearchPaths({});
        files().setResolutionOrder({});
        files().setNameTransform(nullptr);
        files().setDataDecoder(nullptr);
    }

    void TearDown() override {
        // Hooks may refer to locals of the finished test, so they are dropped first.
        files().setNameTransform(nullptr);
        files().setDataDecoder(nullptr);
        std::error_code error;
        // With an error code the removal does not throw, so a failed clean-up does not fail the
        // test.
        std::filesystem::remove_all(root, error);
    }

    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }

    // Writes a resource below the resource root.
    void resource(const std::string& relative, const std::string& content) {
        const std::filesystem::path path = root + "resources/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Ends with a slash; tests append relative names directly.
    std::string root;
};

} // namespace stagetest
