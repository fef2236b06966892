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
#include "config/WebService.h"
#include "interfaces/launch-scene/LaunchScene.h"
#include "resources/ShippedResources.h"
#include "services/NullAds.h"
#include "services/NullAudio.h"
#include "services/ServiceLocator.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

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

// The process-wide store is made before its handler, which it makes when it
// is initialised, and both go at exit after everything made later: the
// handler must still find the data layer's registry when it leaves. The
// process that exits is a fresh one, in which nothing else ran before.
TEST(StartupExitDeathTest, TheStoreLeavesTheDataLayerCleanlyAtExit) {
    EXPECT_EXIT(
        {
            std::string pattern = (fs::temp_directory_path() / "startup-exit-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::exit(2);
            }
            stage::FileUtils::getInstance().setWritablePath(pattern + "/");
            kartoval::Preferences::getInstance().initialize();
            ux::set<data::LaunchesInfo>(ux::get<data::LaunchesInfo>() + 1);
            // The store's writer fills the folder meanwhile: it is removed
            // once the write has landed.
            kartoval::Preferences::getInstance().waitForWrites();
            fs::remove_all(pattern);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The launch effects in the order the real calls made them. Each effect is
// read from the subsystem it changes (never from the shell's own step
// names): the values some calls leave are looked at every time the shell
// reports a step and once after the launch, and the calls that can be
// heard (the two counter writes, the configuration request) are noted as
// they happen. Two effects first seen at one look are noted together, so a
// step moved next to another one cannot pass unnoticed.
class LaunchOrder {
public:
    LaunchOrder() {
        counterWrites_.setCallback([this](unsigned id, const std::string&, const std::string&) {
            if (id == data::LaunchesInfo::Id) {
                note("launches raised");
            } else if (id == data::LaunchesSinceInterstitialInfo::Id) {
                note("launches since the interstitial raised");
            }
        });
    }

    // The configuration request computes its code when it is sent.
    kartoval::WebService::RequestCode requestCodeNoting() {
        return [this](const kartoval::WebService::RequestFields& fields) {
            note("remote config");
            return kartoval::WebService::defaultRequestCode(fields);
        };
    }

    void look() {
        std::string seen;
        for (const auto& [effect, done] : probes_) {
            if (!isNoted(effect) && done()) {
                seen += (seen.empty() ? "" : " + ") + std::string(effect);
            }
        }
        if (!seen.empty()) {
            order_.push_back(seen);
        }
    }

    const std::vector<std::string>& order() const { return order_; }

private:
    using Probe = std::pair<const char*, std::function<bool()>>;

    void note(const std::string& effect) {
        if (!isNoted(effect)) {
            order_.push_back(effect);
        }
    }
    bool isNoted(const std::string& effect) const {
        return std::any_of(order_.begin(), order_.end(), [&](const std::string& noted) {
            return noted == effect || noted.find(effect + " + ") == 0 ||
                   noted.find(" + " + effect) != std::string::npos;
        });
    }

    static stage::Director& director() { return stage::Director::getInstance(); }
    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }
    template <typename StandIn, typename Service>
    static bool isStandIn(Service* service) {
        return dynamic_cast<StandIn*>(service) != nullptr;
    }

    ux::DataHandler counterWrites_{ux::DataHandler::LowestPriority};
    std::vector<std::string> order_;
    const std::vector<Probe> probes_{
        {"keys",
         [] {
             return kartoval::FileCipher::getInstance().scramblesSave();
         }},
        {"view",
         [] {
             return director().getView() != nullptr;
         }},
        {"frame interval",
         [] {
             return director().getAnimationInterval() == AppShell::FrameInterval;
         }},
        {"stored values",
         [] {
             std::string text;
             return ux::detail::get0(data::LaunchesInfo::Id, "", text);
         }},
        {"rating",
         [] {
             return kartoval::AppRateManager::getInstance().isInitialized();
         }},
        // An empty slot answers with a silent stand-in.
        {"audio",
         [] {
             return !isStandIn<kartoval::NullAudio>(kartoval::ServiceLocator::getAudio());
         }},
        {"admob",
         [] {
             return !isStandIn<kartoval::NullAds>(kartoval::ServiceLocator::getAllAds().at(0));
         }},
        {"video ads",
         [] {
             return !isStandIn<kartoval::NullAds>(kartoval::ServiceLocator::getAllAds().at(1));
         }},
        {"design resolution",
         [] {
             return director().getDesignResolution() == stage::Size(480, 320);
         }},
        {"content scale",
         [] {
             return director().getContentScaleFactor() == 2.0f;
         }},
        {"search paths",
         [] {
             const auto paths = files().getSearchPaths();
             return !paths.empty() && paths.back() == "Resources-main/iphonehd";
         }},
        {"resolution order",
         [] {
             return files().getResolutionOrder() ==
                    std::vector<std::string>{"iphonehd", "resources-iphonehd"};
         }},
        {"languages",
         [] {
             return kartoval::LanguageSwitcher::getInstance().getText(kartoval::Language::English,
                                                                      "app_rate_decline") !=
                    kartoval::LanguageSwitcher::MissingText;
         }},
        // Added, or with their pictures on their way from the workers.
        {"sprite sheets",
         [] {
             const auto& frames = stage::SpriteFrameCache::getInstance();
             return frames.size() > 0 || frames.hasAsyncSheets();
         }},
        {"launch scene",
         [] {
             return director().getRunningScene() != nullptr;
         }},
    };
};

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
        // Not the launch's own value, so that setting it can be seen.
        stage::Director::getInstance().setAnimationInterval(1.0 / 30);
        recorder = new stage::AudioRecorder();
        order = new LaunchOrder();
        kartoval::WebService::gI()->setRequestCode(order->requestCodeNoting());
        shell = new AppShell(AppShell::Options{.plainPackage = true});
        shell->setStepObserver([](const std::string&) { order->look(); });
        stage::LogCapture capture;
        ux::DataHandler writes(ux::DataHandler::LowestPriority);
        writes.setCallback(
            [](unsigned, const std::string&, const std::string&) { ++launchWrites; });
        shell->prepareSurface();
        launched = shell->launch();
        launchReplacements = kartoval::Preferences::getInstance().getReplacementCount();
        log = capture.lines();
        stage::Director::getInstance().runFrame(1.0f / 60);
        order->look();
        kartoval::WebService::gI()->setRequestCode(nullptr);
    }
    static void TearDownTestSuite() {
        stage::Director::getInstance().end();
        stage::Director::getInstance().runFrame(1.0f / 60);
        kartoval::ServiceLocator::deregisterAudio();
        kartoval::ServiceLocator::deregisterAds();
        delete order;
        delete recorder;
        std::error_code error;
        fs::remove_all(writable, error);
    }

    static inline std::string writable;
    static inline stage::AudioRecorder* recorder = nullptr;
    static inline LaunchOrder* order = nullptr;
    static inline AppShell* shell = nullptr;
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
    EXPECT_EQ(order->order(),
              (std::vector<std::string>{
                  "keys", "view", "frame interval", "stored values", "launches raised",
                  "launches since the interstitial raised", "rating", "audio", "admob", "video ads",
                  "design resolution", "content scale", "search paths", "resolution order",
                  "languages", "sprite sheets", "remote config", "launch scene"}));
    // The first launch: each counter raised once, from nothing.
    EXPECT_EQ(ux::get<data::LaunchesInfo>(), 1u);
    EXPECT_EQ(ux::get<data::LaunchesSinceInterstitialInfo>(), 1u);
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
