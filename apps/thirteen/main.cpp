// thirteen [--scale N] [--data FOLDER]
// thirteen --headless SCRIPT [--shots FOLDER] [--data FOLDER]
//
// Starts the game in a resizable desktop window: the 480 x 320 design at
// N times its size (2 by default). Closing the window or losing focus sends
// the app to the background, as a phone would; coming back brings it to the
// foreground. With --headless, the app runs without a display under the
// driver script (see app/HeadlessDriver.h) on the virtual clock, saving its
// screenshots in the shots folder. --data sets the folder of the save file;
// without it the window uses the app's own folder (the user's save), and the
// headless mode a fresh temporary folder that goes at the end, so a script
// never reads or changes the user's save.

#include "app/AppShell.h"
#include "app/HeadlessDriver.h"
#include "stage/platform/Application.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/WindowView.h"
#include "stage/scene/Director.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

struct Arguments {
    std::string script;
    std::string shots = "shots";
    std::string data;
    float scale = 2;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (k + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++k];
        if (option == "--headless") {
            arguments.script = value;
        } else if (option == "--shots") {
            arguments.shots = value;
        } else if (option == "--data") {
            arguments.data = value.empty() || value.back() == '/' ? value : value + "/";
        } else if (option == "--scale") {
            arguments.scale = std::stof(value);
            if (!(arguments.scale >= 1 && arguments.scale <= 6)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// The window's title: the game's name.
constexpr const char* WindowTitle = "Thirteen";

// glibc raises its allocator's thresholds whenever a large block is freed (a
// decoded sprite sheet): blocks up to that size then come from the heaps,
// which keep up to twice that much free memory for good, so the resident
// memory only climbs. Fixed thresholds keep large blocks mapped on their own,
// given back when they are freed, and the heaps trimmed.
void keepAllocatorThresholds() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

stage::Size frameSize(float scale) {
    return {480 * scale, 320 * scale};
}

int runWindow(const Arguments& arguments) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    stage::RefPtr<stage::View> window;
    if ((x11 && *x11) || (wayland && *wayland)) {
        window = stage::WindowView::create(WindowTitle, frameSize(arguments.scale));
    }
    if (!window) {
        std::cerr << "thirteen: no display here; play it headless with: "
                     "scripts/play --headless SCRIPT\n";
        return 3;
    }
    stage::Director::getInstance().setView(window.get());
    kartoval::AppShell shell(kartoval::AppShell::Options{.plainPackage = true});
    const int code = stage::Application::getInstance().run();
    // The window closed: the app goes to the background as a phone's would.
    shell.enterBackground();
    return code;
}

int runHeadless(const Arguments& arguments) {
    std::ifstream file(arguments.script);
    if (!file) {
        std::cerr << "thirteen: cannot read " << arguments.script << '\n';
        return 2;
    }
    const kartoval::HeadlessDataFolder data(arguments.data);
    if (data.path().empty()) {
        std::cerr << "thirteen: no temporary folder for the save file; give one with --data\n";
        return 1;
    }
    if (data.isTemporary()) {
        std::cerr << "thirteen: a fresh save file in " << data.path()
                  << ", removed at the end (--data FOLDER keeps one)\n";
    }
    stage::FileUtils::getInstance().setWritablePath(data.path());
    std::ostringstream script;
    script << file.rdbuf();
    stage::Application::getInstance().setViewFactory(
        [](const std::string&) -> stage::View* { return stage::OffscreenView::create(frameSize(2)); });
    kartoval::AppShell shell(kartoval::AppShell::Options{.plainPackage = true});
    kartoval::HeadlessDriver driver(arguments.shots,
                                    {[&shell] { shell.enterBackground(); },
                                     [&shell] { shell.enterForeground(); }},
                                    std::cout);
    if (!driver.parse(script.str())) {
        std::cerr << "thirteen: " << driver.error() << '\n';
        return 2;
    }
    shell.prepareSurface();
    if (!shell.launch() || !stage::Director::getInstance().getView()) {
        std::cerr << "thirteen: the app did not start (no headless GL context?)\n";
        return 1;
    }
    if (!driver.run()) {
        std::cerr << "thirteen: " << driver.error() << '\n';
        return 1;
    }
    shell.enterBackground();
    // The scenes go before the process's stored values do.
    stage::Director::getInstance().end();
    stage::Director::getInstance().runFrame(kartoval::HeadlessDriver::FrameSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    keepAllocatorThresholds();
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::cerr << "usage: thirteen [--scale N] [--data FOLDER]\n"
                     "       thirteen --headless SCRIPT [--shots FOLDER] [--data FOLDER]\n";
        return 2;
    }
    if (arguments.script.empty()) {
        if (!arguments.data.empty()) {
            stage::FileUtils::getInstance().setWritablePath(arguments.data);
        }
        return runWindow(arguments);
    }
    return runHeadless(arguments);
}
