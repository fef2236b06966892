#pragma once

#include "stage/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace gametest {

// A fresh temporary resource root and writable folder per test, and a file
// layer without search paths or hooks.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "game-storage-XXXXXX").string();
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
        files().setNameTransform(nullptr);
        files().setDataDecoder(nullptr);
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }
    std::string writable() const { return root + "writable/"; }

    static void writeFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string root;
};

} // namespace gametest
