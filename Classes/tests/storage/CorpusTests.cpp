// The fuzz target's kept corpus, read back through the same read path: every
// input the fuzzer found interesting stays harmless in the regular builds.
#include "StorageFixture.h"
#include "fuzz/SaveFileReadPath.h"
#include "stage/base/Log.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using FuzzCorpus = gametest::StorageTest;

TEST_F(FuzzCorpus, EverySaveFileOfTheFuzzCorpusReadsWithoutHarm) {
    const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path() / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    stage::LogCapture quiet;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        gamefuzz::readSaveFile(readFile(entry.path().string()), writable());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

} // namespace
