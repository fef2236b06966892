// The save file's writer thread against the main thread (run under
// ThreadSanitizer in CI): order, the newest text taking a waiting one's
// place, the waits, and a store writing and reading while the writer runs.
#include "components/SaveWriter.h"
#include "storage/PreferencesFixture.h"

#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

namespace {

using kartoval::SaveWriter;
namespace data = kartoval::data;

// Records what it is given; with `holdFirst`, the first replacement waits
// until the test lets it go.
class RecordingFile {
public:
    explicit RecordingFile(bool holdFirst = false) : holding_(holdFirst) {}

    SaveWriter::Replace replace() {
        return [this](const std::string& text) {
            if (holding_) {
                holding_ = false; // only the writer thread reads it from here on
                started_.release();
                released_.acquire();
            }
            std::lock_guard lock(mutex_);
            texts_.push_back(text);
            return text != "fails";
        };
    }
    void waitUntilTheFirstStarted() { started_.acquire(); }
    void releaseTheFirst() { released_.release(); }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    bool holding_;
    std::binary_semaphore started_{0};
    std::binary_semaphore released_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

TEST(SaveWriter, TheNewestTextTakesTheWaitingOnesPlace) {
    RecordingFile file(true);
    SaveWriter writer(file.replace());
    writer.submit("1");
    file.waitUntilTheFirstStarted();
    writer.submit("2");
    writer.submit("3");
    writer.submit("4");
    file.releaseTheFirst();
    EXPECT_TRUE(writer.waitForWrites());
    EXPECT_EQ(file.texts(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(writer.getSubmitted(), 4u);
    EXPECT_EQ(writer.getReplacements(), 2u);
}

TEST(SaveWriter, ReplacementsKeepTheOrderOfTheTexts) {
    RecordingFile file;
    SaveWriter writer(file.replace());
    for (int text = 1; text <= 2000; ++text) {
        writer.submit(std::to_string(text));
    }
    EXPECT_TRUE(writer.waitForWrites());
    const std::vector<std::string> texts = file.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "2000");
    for (std::size_t k = 1; k < texts.size(); ++k) {
        EXPECT_LT(std::stoi(texts[k - 1]), std::stoi(texts[k]));
    }
}

TEST(SaveWriter, AWaitSaysWhetherTheLastTextLanded) {
    RecordingFile file;
    SaveWriter writer(file.replace());
    EXPECT_TRUE(writer.waitForWrites()) << "nothing handed in";
    writer.submit("fails");
    EXPECT_FALSE(writer.waitForWrites());
    writer.submit("lands");
    EXPECT_TRUE(writer.waitForWrites());
}

TEST(SaveWriter, TheWriterWritesItsLastTextBeforeItGoes) {
    RecordingFile file(true);
    {
        SaveWriter writer(file.replace());
        writer.submit("1");
        file.waitUntilTheFirstStarted();
        writer.submit("last");
        file.releaseTheFirst();
    }
    EXPECT_EQ(file.texts(), (std::vector<std::string>{"1", "last"}));
}

using StoreWithItsWriter = gametest::PreferencesTest;

// Reads answer from memory at once while the writer replaces the file; the
// next launch finds every value.
TEST_F(StoreWithItsWriter, ValuesStayCurrentWhileTheFileIsReplacedBehind) {
    for (unsigned int wins = 1; wins <= 300; ++wins) {
        ux::set<data::WinsInfo>(wins);
        ux::set<data::MoneyInfo>(1000 + wins, wins % 4);
        ASSERT_EQ(ux::get<data::WinsInfo>(), wins);
        if (wins % 50 == 0) {
            kartoval::Preferences::Batch batch(*store);
            ux::set<data::LossesInfo>(wins);
            ux::set<data::DifficultyInfo>(wins % 5 + 1);
        }
    }
    EXPECT_TRUE(store->waitForWrites());
    EXPECT_EQ(store->getReplacementCount(), 606u) << "one text per write, one per batch";
    launch();
    EXPECT_EQ(ux::get<data::WinsInfo>(), 300u);
    EXPECT_EQ(ux::get<data::LossesInfo>(), 300u);
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 1300);
    EXPECT_EQ(ux::get<data::MoneyInfo>(3u), 1299);
}

} // namespace
