#pragma once

#include "files/FilesFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gametest {

// The platform layer's fresh resource root and writable folder per test,
// with whole-file helpers.
class StorageTest : public stagetest::FilesTest {
protected:
    std::string writable() const { return root + "writable/"; }

    static void writeFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace gametest
