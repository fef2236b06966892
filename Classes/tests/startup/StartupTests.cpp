// Start-up: the launch steps in their order, as a recording of what each step
// finds done before it; the art packages as a table; the sprite-sheet loop;
// the secrets kept out of the log; the background and foreground trips; the
// launch's writes in one replacement of the save file.
// The whole launch runs once in this process, as it does in the app.

#include "UXData.h"
#include "UXDataHandler.h"
#include "app/AppShell.h"
#include "common/AppRateManager.h"
#include "common/LanguageSwitcher.h"
#include "components/BuildKeys.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "interfaces/launch-scene/LaunchScene.h"
#include "resources/ShippedResources.h"
#include "services/ServiceLocator.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace {

using kartoval::AppShell;
namespace data = kartoval::data;
namespace fs = std::filesystem;

TEST(StartupPackages, ScaleSearchPathsAndResolutionOrder) {
    const struct {
        int package;
        float scale;
        const char* last;
        const char* first;
    } rows[] = {{0, 1.0f, "Resources-main/iphone", "iphone"},
                {1, 2.0f, "Resources-main/iphonehd", "iphonehd"},
                {2, 4.0f, "Resources-main/ipadhd", "ipadhd"}};
    for (const auto& row : rows) {
        EXPECT_EQ(AppShell::contentScaleFor(row.package), row.scale);
        const auto paths = AppShell::searchPathsFor(row.package);
        ASSERT_EQ(paths.size(), 9u);
        EXPECT_EQ(paths[0], "Resources-gen");
        EXPECT_EQ(paths[7], "Resources-main/particles");
        EXPECT_EQ(paths[8], row.last);
        EXPECT_EQ(AppShell::resolutionOrderFor(row.package),
                  (std::vector<std::string>{row.first, std::string("resources-") + row.first}));
    }
}

// Sheets numbered from 0 without gaps: the loop stops at the first missing.
TEST(StartupSheets, LoadedUpToTheFirstMissing) {
    const fs::path folder = fs::temp_directory_path() / "startup-sheets";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string shipped = resourcetest::resourceRoot() + "Resources-main/iphone/";
    auto& files = stage::FileUtils::getInstance();
    files.setResourceRoot(folder.string() + "/");
    files.setSearchPaths({""});
    files.setResolutionOrder({});
    const auto copy = [&](const char* from, const char* to) {
        fs::copy_file(shipped + from, folder / to, fs::copy_options::overwrite_existing);
    };
    copy("pack-1.plist", "pack-1.plist");
    copy("pack-1.png", "pack-1.png");
    EXPECT_EQ(AppShell::loadSpriteSheets(), 0u) << "sheet 0 is missing";
    copy("pack-0.plist", "pack-0.plist");
    copy("pack-0.png", "pack-0.png");
    EXPECT_EQ(AppShell::loadSpriteSheets(), 2u);
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    stage::AutoreleasePool::getInstance().clear();
    fs::remove_all(folder);
}

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "startup-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        writable = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(writable);
        stage::FileUtils::getInstance().setResourceRoot(resourcetest::resourceRoot());
        stage::FileUtils::getInstance().setSearchPaths({""});
        stage::Application::getInstance().setViewFactory([](const std::string&) -> stage::View* {
            return stage::OffscreenView::create({960, 640});
        });
        recorder = new stage::AudioRecorder();
        shell = new AppShell(AppShell::Options{.plainPackage = true});
        shell->setStepObserver([](const std::string& step) { steps.push_back(sample(step)); });
        stage::LogCapture capture;
        ux::DataHandler writes(ux::DataHandler::LowestPriority);
        writes.setCallback(
            [](unsigned, const std::string&, const std::string&) { ++launchWrites; });
        shell->prepareSurface();
        launched = shell->launch();
        launchReplacements = kartoval::Preferences::getInstance().getReplacementCount();
        log = capture.lines();
        stage::Director::getInstance().runFrame(1.0f / 60);
    }
    static void TearDownTestSuite() {
        stage::Director::getInstance().end();
        stage::Director::getInstance().runFrame(1.0f / 60);
        kartoval::ServiceLocator::deregisterAudio();
        kartoval::ServiceLocator::deregisterAds();
        delete recorder;
        std::error_code error;
        fs::remove_all(writable, error);
    }

    // What a step finds done when it starts.
    struct Sample {
        std::string step;
        bool savesScrambled;
        bool hasView;
        unsigned launches;
        unsigned sinceInterstitial;
        bool audio;
        bool rating;
        std::string lastSearchPath;
        float contentScale;
    };
    static Sample sample(const std::string& step) {
        const auto paths = stage::FileUtils::getInstance().getSearchPaths();
        return {step,
                kartoval::FileCipher::getInstance().scramblesSave(),
                stage::Director::getInstance().getView() != nullptr,
                ux::get<data::LaunchesInfo>(),
                ux::get<data::LaunchesSinceInterstitialInfo>(),
                kartoval::ServiceLocator::getAudio() != nullptr,
                kartoval::AppRateManager::getInstance().isInitialized(),
                paths.empty() ? "" : paths.back(),
                stage::Director::getInstance().getContentScaleFactor()};
    }
    static const Sample& at(const std::string& step) {
        for (const Sample& each : steps) {
            if (each.step == step) {
                return each;
            }
        }
        static const Sample none{};
        ADD_FAILURE() << "no step " << step;
        return none;
    }

    static inline std::string writable;
    static inline stage::AudioRecorder* recorder = nullptr;
    static inline AppShell* shell = nullptr;
    static inline std::vector<Sample> steps;
    static inline std::vector<std::string> log;
    static inline bool launched = false;
    static inline int launchWrites = 0;
    static inline std::uint64_t launchReplacements = 0;

    // The save file's document as it is on disk now.
    static nlohmann::json savedDocument() {
        std::ifstream in(kartoval::Preferences::getInstance().getSaveFilePath(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        return nlohmann::json::parse(kartoval::FileCipher::getInstance().getDecryptSave(text));
    }
};

TEST_F(Startup, StepsRunInTheirOrder) {
    ASSERT_TRUE(launched);
    std::vector<std::string> names;
    for (const Sample& each : steps) {
        names.push_back(each.step);
    }
    EXPECT_EQ(names, AppShell::launchStepNames());
    EXPECT_TRUE(at("view").savesScrambled) << "the keys come first";
    EXPECT_TRUE(at("frame interval").hasView);
    // Both counters are raised once, before the rating manager runs.
    EXPECT_EQ(at("launch counters").launches, 0u);
    EXPECT_EQ(at("rating").launches, 1u);
    EXPECT_EQ(at("rating").sinceInterstitial, 1u);
    EXPECT_FALSE(at("rating").rating);
    EXPECT_TRUE(at("audio").rating);
    EXPECT_TRUE(at("admob").audio);
    // Package 1 for a 960 x 640 frame: its path after the fixed ones.
    EXPECT_EQ(at("resolution order").lastSearchPath, "Resources-main/iphonehd");
    EXPECT_EQ(at("search paths").contentScale, 2.0f);
    EXPECT_EQ(stage::Director::getInstance().getAnimationInterval(), AppShell::FrameInterval);
    EXPECT_EQ(kartoval::ServiceLocator::getAllAds().size(), 2u);
}

TEST_F(Startup, TheFirstSceneIsTheSplash) {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<kartoval::LaunchScene*>(scene->getChildren().front()), nullptr);
}

TEST_F(Startup, NoSecretReachesTheLog) {
    const kartoval::CipherKeys& keys = kartoval::getBuildCipherKeys();
    const kartoval::MoneyTagSecrets& tag = kartoval::getBuildMoneyTagSecrets();
    for (const std::string& secret :
         {keys.dataKey, keys.nameKey, keys.saveKey, tag.firstSalt, tag.secondSalt}) {
        ASSERT_FALSE(secret.empty());
        for (const std::string& line : log) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log";
        }
    }
}

TEST_F(Startup, BackgroundPausesAndForegroundResumes) {
    ux::set<data::MusicInfo>(true);
    kartoval::ServiceLocator::getAudio()->playBackgroundMusic(kartoval::BackgroundMusic::Main);
    recorder->clear();
    shell->enterBackground();
    shell->enterBackground();
    EXPECT_FALSE(stage::Director::getInstance().isAnimating());
    shell->enterForeground();
    EXPECT_TRUE(stage::Director::getInstance().isAnimating());
    using Kind = stage::AudioRequest::Kind;
    std::vector<Kind> kinds;
    for (const auto& request : recorder->requests()) {
        kinds.push_back(request.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PauseMusic, Kind::StopAllEffects, Kind::ResumeMusic}))
        << "one pause for two reports, then the resume";
}

} // namespace

namespace {

TEST_F(Startup, TheLaunchStoresItsValuesInOneReplacementOfTheFile) {
    EXPECT_GT(launchWrites, 1);
    EXPECT_EQ(launchReplacements, 1u);
    ASSERT_TRUE(kartoval::Preferences::getInstance().waitForWrites());
    EXPECT_EQ(savedDocument().at("15"), "1");
    EXPECT_EQ(savedDocument().at("29"), "1");
}

// A phone may end an app in the background without a word.
TEST_F(Startup, GoingToTheBackgroundWaitsUntilTheFileHoldsEveryValue) {
    for (unsigned int wins = 1; wins <= 20; ++wins) {
        ux::set<data::WinsInfo>(wins);
    }
    shell->enterBackground();
    EXPECT_EQ(savedDocument().at("6"), "20");
    ux::set<data::WinsInfo>(21u); // a reward that comes while the app is away
    EXPECT_EQ(savedDocument().at("6"), "21");
    shell->enterForeground();
}

} // namespace
