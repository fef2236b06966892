/*
 * Hashes a list of texts on one thread to get the expected digests, then hashes the same list on
 * four threads at once and compares.
 */
#include "UXMd5.h"
#include "UXSha1.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The digests share no state: threads hashing at once get what one thread gets.
TEST(DigestThreads, ConcurrentCallsAgreeWithSerialOnes) {
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) {
        // Lengths run from 0 to 441 bytes; the letter wraps after z, so text 26 is 182 times "a".
        texts.push_back(
            std::string(static_cast<std::size_t>(i * 7), static_cast<char>('a' + i % 26)));
    }
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        expected.push_back(ux::generateSha1(text) + ux::generateMd5(text));
    }
    // Sized before the threads start, so the references they hold stay valid and each writes to
    // its own slot.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&texts, &result] {
            for (int round = 0; round < 20; ++round) {
                // Without this the 20 rounds would pile up 1280 entries instead of 64.
                result.clear();
                for (const std::string& text : texts) {
                    result.push_back(ux::generateSha1(text) + ux::generateMd5(text));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, expected);
    }
}

} // namespace
