/*
 * Brings the program up in one fixed sequence and parks it while it is in the background. The
 * sequence matters because later steps use what earlier ones set up: the keys come before the
 * files, the stored values before the counters, and the art folders before the sprite sheets. One
 * table turns the art package's number into scale and folders. The two background handlers work as
 * a pair through inBackground_, so what one stops the other starts again.
 */
#include "app/AppShell.h"

#include "UXData.h"
#include "common/AppRateManager.h"
#include "common/LanguageSwitcher.h"
#include "components/BuildKeys.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "config/Config.h"
#include "config/WebService.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/home-scene/TableEntry.h"
#include "interfaces/launch-scene/LaunchScene.h"
#include "services/AdAccounts.h"
#include "services/AdsBuilder.h"
#include "services/AudioFactory.h"
#include "services/ServiceLocator.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/View.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"

#include <array>

namespace kartoval {

namespace {

struct PackageRow {
    float contentScale;
    const char* folder;
};
// The row number is the package number, so the order of the rows must match the values that Config
// returns. Row 0 also serves for unknown numbers.
constexpr std::array<PackageRow, 3> Packages = {{
    {1.0f, "iphone"},
    {2.0f, "iphonehd"},
    {4.0f, "ipadhd"},
}};

const PackageRow& packageRow(int package) {
    // A negative number turns into a huge unsigned one, so a single comparison guards both ends: 2
    // gives "ipadhd", while 3 and -1 both give "iphone".
    return Packages[static_cast<unsigned>(package) < Packages.size() ? package : 0];
}

// Reading and writing come in as callables because a stored value is named by a template argument,
// not by a parameter.
void raiseCounter(auto read, auto write) {
    write(read() + 1);
}

} // namespace

AppShell::AppShell() : AppShell(Options{}) {}

AppShell::AppShell(Options options) : options_(options) {}

AppShell::~AppShell() = default;

float AppShell::contentScaleFor(int package) {
    return packageRow(package).contentScale;
}

std::vector<std::string> AppShell::searchPathsFor(int package) {
    // The folder of the package stands last, after the shared ones; for package 1 it is
    // "Resources-main/iphonehd".
    return {"Resources-gen",       "Resources-gen/scenes", "Resources-gen/fonts",
            "Resources-gen/auto",  "Resources-gen/spine",  "Resources-main",
            "Resources-main/sound", "Resources-main/particles",
            std::string("Resources-main/") + packageRow(package).folder};
}

std::vector<std::string> AppShell::resolutionOrderFor(int package) {
    const std::string folder = packageRow(package).folder;
    // Package 2 gives "ipadhd", then "resources-ipadhd".
    return {folder, "resources-" + folder};
}

unsigned AppShell::loadSpriteSheets() {
    stage::FileUtils& files = stage::FileUtils::getInstance();
    unsigned count = 0;
    // The sheets must be numbered without a gap: with pack-0, pack-1 and pack-3 present, the loop
    // ends at 2 and pack-3 is not loaded.
    for (;; ++count) {
        const std::string stem = "pack-" + std::to_string(count);
        const std::string plist = files.fullPathForFilename(stem + ".plist");
        if (plist.empty()) {
            return count;
        }
        // Decoded on a worker while the splash, which needs none of them,
        // shows; a frame asked for sooner waits for its sheet.
        stage::SpriteFrameCache::getInstance().addSpriteFramesWithFileAsync(plist, stem + ".png");
    }
}

void AppShell::initSurfaceAttributes() {
    stage::SurfaceAttributes attributes;
    // Five, six and five bits fill the 16 of a pixel, which leaves none for alpha.
    attributes.red = 5;
    attributes.green = 6;
    attributes.blue = 5;
    attributes.alpha = 0;
    attributes.depth = 24;
    attributes.stencil = 8;
    stage::View::setSurfaceAttributes(attributes);
}

bool AppShell::applicationDidFinishLaunching() {
    const auto step = [this](const char* name) {
        // An empty std::function throws when called, and the observer is optional.
        if (observer_) {
            observer_(name);
        }
    };
    stage::Director& director = stage::Director::getInstance();
    stage::FileUtils& files = stage::FileUtils::getInstance();

    step("keys");
    const CipherKeys& keys = getBuildCipherKeys();
    FileCipher::getInstance().setKeys(options_.plainPackage ? "" : keys.dataKey,
                                      options_.plainPackage ? "" : keys.nameKey, keys.saveKey);
    // Attached only once the keys are set, and ahead of the steps that read the stored values and
    // the art.
    FileCipher::getInstance().attach(files);

    step("view");
    // Read early but applied only at the design resolution step, when the director has a view.
    const stage::Size design = Config::getInstance()->getDesignResolution();
    // A view that the director already holds is kept.
    if (!director.getView()) {
        director.setView(stage::Application::getInstance().createView(WindowTitle));
    }
    step("frame interval");
    director.setAnimationInterval(FrameInterval);

    step("stored values");
    // The counters and the rating state below are read from these values, so they have to be
    // loaded first.
    Preferences::getInstance().initialize();
    // What the launch writes (the counters, the rating state, ...) goes to
    // the file in one replacement, when the launch ends.
    Preferences::Batch launchWrites(Preferences::getInstance());
    step("launch counters");
    raiseCounter([] { return ux::get<data::LaunchesInfo>(); },
                 [](unsigned value) { ux::set<data::LaunchesInfo>(value); });
    raiseCounter([] { return ux::get<data::LaunchesSinceInterstitialInfo>(); },
                 [](unsigned value) { ux::set<data::LaunchesSinceInterstitialInfo>(value); });
    step("rating");
    AppRateManager::getInstance().initialize();

    step("audio");
    ServiceLocator::registerAudio(AudioFactory::create(AudioFactory::Common));
    const AdAccounts& accounts = getBuildAdAccounts();
    step("admob");
    ServiceLocator::registerAdsAdmob(AdsBuilder(AdsBuilder::Google)
                                         .setAppAdId(accounts.admobAppId)
                                         .setBannerAdId(accounts.admobBannerId)
                                         .setInterstitialAdId(accounts.admobInterstitialId)
                                         .setRewardedVideoId(accounts.admobRewardedVideoId)
                                         .build());
    step("video ads");
    // This network takes one game id and placement names fixed here, whereas the one above takes
    // an id from the build settings for each kind of ad.
    ServiceLocator::registerAdsUnity(AdsBuilder(AdsBuilder::UnityPlacements)
                                         .setAppAdId(accounts.unityGameId)
                                         .setBannerAdId("banner")
                                         .setInterstitialAdId("video")
                                         .setRewardedVideoId("rewardedVideo")
                                         .build());

    step("design resolution");
    director.setDesignResolution(design, stage::ResolutionPolicy::FixedHeight);
    // One number feeds the next three steps, so that scale and folders agree: package 1 gives
    // scale 2 and the "iphonehd" folders.
    const int package = static_cast<int>(Config::getInstance()->getResourcesPackage());
    step("content scale");
    director.setContentScaleFactor(contentScaleFor(package));
    step("search paths");
    for (const std::string& path : searchPathsFor(package)) {
        files.addSearchPath(path);
    }
    step("resolution order");
    files.setResolutionOrder(resolutionOrderFor(package));

    step("languages");
    LanguageSwitcher::getInstance().initialize();
    step("sprite sheets");
    // The sheets are asked for by bare file name, so the search paths and the resolution order
    // must be in place by now.
    loadSpriteSheets();
    step("remote config");
    WebService::gI()->verify();
    step("launch scene");
    // Every way to a table (the home scene's play, the betting dialog) opens
    // the game scene.
    setTableOpener([](bool newGame, engine::thirteen::PointMode mode) {
        GameScene::openScene(newGame, mode);
    });
    // Opened last, when the services, the art folders and the table opener are ready.
    LaunchScene::openScene();
    // The batch of writes closes as this scope ends, so whatever the launch scene stores while it
    // opens belongs to the same replacement.
    return true;
}

// Each trip counts once: a closing window may report focus loss and close.
// Every trip waits for the save file, and in the background each write waits
// for its replacement: a process there may be ended without a word, and the
// app's exit comes this way too.
void AppShell::applicationDidEnterBackground() {
    // Stands before the test of the flag, so that a second report, such as a close after a loss of
    // focus, still waits for values stored since the first.
    Preferences::getInstance().waitForWrites();
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    Preferences::getInstance().setWritesWaitedFor(true);
    stage::Director::getInstance().stopAnimation();
    // There may be no audio service to pause; the frame loop has been stopped either way.
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->pause();
    }
}

void AppShell::applicationWillEnterForeground() {
    // A return without a trip before it changes nothing, so the frame loop and the audio are not
    // started twice.
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    // Lifted before the frames start again, so that a value stored during a frame does not hold it
    // up until the file is written.
    Preferences::getInstance().setWritesWaitedFor(false);
    stage::Director::getInstance().startAnimation();
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->resume();
    }
}

} // namespace kartoval
