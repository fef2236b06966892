#include "SceneFileFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace stage;
using namespace stage::scenefile;
using stagetest::WidgetTest;

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the fuzzer found stays tested: every kept input is read again (under
// the sanitizers in CI), with the fixtures as resources as when fuzzing.
TEST_F(WidgetTest, TheFuzzCorpusReadsWithoutHarm) {
    const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path() / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    LogCapture quiet;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
        Reader reader(library.get());
        if (Node* root = reader.readNodeFromText(contentsOf(entry.path()),
                                                 entry.path().filename().string())) {
            scene->addChild(root);
            runFrames(2);
            root->removeFromParent();
        }
        AutoreleasePool::getInstance().clear();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

} // namespace
