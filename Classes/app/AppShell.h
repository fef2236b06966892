#pragma once

// The application object the platform calls: before the surface is made
// (16-bit colour, depth 24, stencil 8), once at launch (the launch steps
// below, in this order), and on each trip to the background and back (the
// frame loop and the audio service stop and start again; going to the
// background, and so the exit, waits until the save file holds every value).
//
// Launch steps, in order: the file layer's keys (from the build settings;
// nothing logs them); the view ("Kartoval") and 60 frames a second; the
// stored values; the launch counters (15, then 29); the rating state; the
// audio service; the AdMob and the video-ad network services; the design
// resolution (fixed height); the content scale, search paths and resolution
// order of the art package; the language dictionaries; the sprite sheets
// "pack-0", "pack-1", ... up to the first missing one (their pictures are
// decoded on worker threads meanwhile); the remote configuration request;
// the launch scene. What the steps store reaches the save file in one
// replacement, when the launch ends.

#include "stage/platform/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace kartoval {

class AppShell : private stage::ApplicationDelegate {
public:
    static constexpr const char* WindowTitle = "Kartoval";
    static constexpr double FrameInterval = 1.0 / 60;

    struct Options {
        // A package stored as it is, neither enciphered nor with scrambled
        // names (the desktop build's resources), takes no resource keys; the
        // save file is scrambled either way.
        bool plainPackage = false;
    };
    using StepObserver = std::function<void(const std::string& step)>;

    AppShell();
    explicit AppShell(Options options);
    ~AppShell() override;

    // Each step's name is reported before the step runs (tests record them).
    void setStepObserver(StepObserver observer) { observer_ = std::move(observer); }

    // Sheets "pack-0" ... up to the first whose property list is missing;
    // returns how many were added. Their pictures are decoded on worker
    // threads and made into textures on the main thread in the next frames.
    static unsigned loadSpriteSheets();
    // The search paths of an art package, in order.
    static std::vector<std::string> searchPathsFor(int package);
    static std::vector<std::string> resolutionOrderFor(int package);
    static float contentScaleFor(int package);

    bool launch() { return applicationDidFinishLaunching(); }
    void enterBackground() { applicationDidEnterBackground(); }
    void enterForeground() { applicationWillEnterForeground(); }
    void prepareSurface() { initSurfaceAttributes(); }

private:
    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    Options options_;
    bool inBackground_ = false;
    StepObserver observer_;
};

} // namespace kartoval
