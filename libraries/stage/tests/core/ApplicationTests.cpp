/*
 * Drives the application object through a complete run with a small delegate, then checks its
 * smaller services: opening web addresses, the language code, the version text and the seeded
 * random numbers. The application and the random engine are process-wide, and the language test
 * also changes environment variables. The launch test proves the order of events through a journal
 * that the delegate writes to.
 */
#include "StageFixture.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/platform/Application.h"
#include "stage/scene/Scene.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using stagetest::StageTest;
using Names = std::vector<std::string>;

// Launches a scene that ends the director after a few frames, going to the
// background and back on the way.
class ShortLivedApp : public stage::ApplicationDelegate {
public:
    // Constructing the delegate is enough to register it: the launch test finds it through
    // getDelegate without any other call.
    explicit ShortLivedApp(stagetest::Journal& journal) : journal(journal) {}

    // Runs before the launch callback, so the attributes are already set when the view is created
    // there.
    void initSurfaceAttributes() override {
        journal.add("surface");
        stage::View::setSurfaceAttributes({5, 6, 5, 0, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        journal.add("launched");
        stage::Director& director = stage::Director::getInstance();
        // The director gets its view before the scene is started.
        director.setView(stage::Application::getInstance().createView("Kartoval"));
        stage::Scene* scene = stage::Scene::create();
        // The callback passes through background and foreground before asking the director to end,
        // so both events reach the delegate while the loop is still running.
        scene->schedule(
            [](float) {
                stage::Application::getInstance().didEnterBackground();
                stage::Application::getInstance().willEnterForeground();
                stage::Director::getInstance().end();
            },
            "end", 0, 1, 0.05f);
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { journal.add("background"); }
    void applicationWillEnterForeground() override { journal.add("foreground"); }

    // Only a reference is kept, so the journal must outlive the delegate; the fixture's journal
    // does.
    stagetest::Journal& journal;
};

TEST_F(StageTest, RunLaunchesTheDelegateAndLoopsUntilTheDirectorEnds) {
    ShortLivedApp app(journal);
    stage::Application& application = stage::Application::getInstance();
    EXPECT_EQ(application.getDelegate(), &app);
    // Returns only once the director has ended; 0 reports a normal finish.
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(journal.entries, (Names{"surface", "launched", "background", "foreground"}));
    EXPECT_EQ(stage::View::getSurfaceAttributes().green, 6);
    EXPECT_TRUE(director().hasEnded());
}

// Depends on no delegate being registered at this point, so a test that left one behind would make
// it fail. The exit code is then 1 instead of 0.
TEST(Application, RunWithoutADelegateFails) {
    stage::LogCapture log;
    EXPECT_EQ(stage::Application::getInstance().run(), 1);
    EXPECT_TRUE(log.contains("no application delegate"));
}

TEST(Application, OpensOnlyWebAddresses) {
    stage::Application& application = stage::Application::getInstance();
    stage::LogCapture log;
    EXPECT_TRUE(application.openURL("https://example.org/rate?id=1"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(application.openURL("HTTP://example.org"));
    // Refused are other schemes, a web scheme with no host after it, and an address containing a
    // space.
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https://",
                                "http://a b", "market://details?id=x", "ftp://x"}) {
        EXPECT_FALSE(application.openURL(refused)) << refused;
    }
    EXPECT_TRUE(log.contains("open URL https://example.org/rate?id=1"));
    EXPECT_TRUE(log.contains("refused"));
}

// What is logged of an address is escaped: it cannot start a line of its own.
TEST(Application, LogsAddressesEscaped) {
    stage::Application& application = stage::Application::getInstance();
    stage::LogCapture log;
    EXPECT_FALSE(application.openURL("javascript:x\n[stage error] forged"));
    EXPECT_TRUE(application.openURL("https://example.org/\xe2\x80\xa8x"));
    // One line for each call, whether the address was opened or refused.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("refused to open 'javascript:x\\n[stage error] forged'"));
    EXPECT_TRUE(log.contains("open URL https://example.org/\\xe2\\x80\\xa8x"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// The code is the part of the locale before the underscore or dot, so vi_VN.UTF-8 gives "vi". The
// neutral locales C and POSIX fall back to "en". LC_ALL and LC_MESSAGES are removed first because
// they take precedence over LANG and would mask the value under test. The environment has to be
// read on each call, or the later rows would still see the first answer.
TEST(Application, LanguageCodeComesFromTheLocale) {
    const struct {
        const char* lang;
        const char* code;
    } cases[] = {{"vi_VN.UTF-8", "vi"}, {"en_GB", "en"}, {"de", "de"},
                 {"C.UTF-8", "en"},     {"POSIX", "en"}, {"", "en"}};
    for (const auto& c : cases) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(stage::Application::getInstance().getCurrentLanguageCode(), c.code) << c.lang;
    }
    ::setenv("LC_ALL", "vi_VN", 1);
    EXPECT_EQ(stage::Application::getInstance().getCurrentLanguageCode(), "vi");
    ::unsetenv("LC_ALL");
}

TEST(Application, VersionText) {
    stage::Application& application = stage::Application::getInstance();
    EXPECT_FALSE(application.getVersion().empty());
    // The version lives in the shared application object, so the original is put back at the end.
    const std::string original = application.getVersion();
    application.setVersion("1.2.3");
    EXPECT_EQ(application.getVersion(), "1.2.3");
    application.setVersion(original);
}

TEST(Random, SeedingRepeatsTheSequence) {
    stage::seedRandom(42);
    const uint32_t first = stage::randomEngine()();
    std::vector<int> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(stage::randomInt(30, 70));
    }
    // After reseeding, the same calls are repeated in the same order: one raw draw, then fifty
    // ranged ones. A different order would use the sequence differently and the comparison would
    // not hold.
    stage::seedRandom(42);
    EXPECT_EQ(stage::randomEngine()(), first);
    for (int i = 0; i < 50; ++i) {
        const int draw = stage::randomInt(30, 70);
        EXPECT_EQ(draw, draws[i]);
        EXPECT_GE(draw, 30);
        EXPECT_LE(draw, 70);
    }
    EXPECT_EQ(stage::randomInt(5, 5), 5);
    // A reversed range gives back its first bound.
    EXPECT_EQ(stage::randomInt(5, 1), 5);
}

} // namespace
