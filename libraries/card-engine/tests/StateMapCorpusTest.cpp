// The state-map fuzzer's inputs: the real saved maps it starts from, which
// all load, and the corpus it keeps. Every map the state accepts goes
// through the fuzzer's own checks (played to the end, saved, loaded back,
// continued).

#include "StateMapCheck.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string readFile(std::filesystem::path const& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST(StateMapCorpus, EveryRealSavedMapLoadsPlaysToTheEndAndContinues) {
    std::size_t maps = 0;
    for (auto const& entry :
         std::filesystem::directory_iterator(CARD_ENGINE_FUZZ_DIRECTORY "/saved-maps")) {
        ++maps;
        EXPECT_TRUE(fuzz::checkSavedMap(readFile(entry.path()))) << entry.path().filename();
    }
    EXPECT_GT(maps, 50u);
}

TEST(StateMapCorpus, EveryAcceptedMapOfTheKeptCorpusPlaysToTheEndAndContinues) {
    std::size_t maps = 0;
    std::size_t accepted = 0;
    for (auto const& entry :
         std::filesystem::directory_iterator(CARD_ENGINE_FUZZ_DIRECTORY "/corpus")) {
        ++maps;
        accepted += fuzz::checkSavedMap(readFile(entry.path())) ? 1 : 0;
    }
    EXPECT_GT(maps, 0u);
    EXPECT_GT(accepted, 0u);
}

} // namespace
