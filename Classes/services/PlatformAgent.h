#pragma once

// The app's one door to the phone platform's services that the engine does
// not offer: the screen's density, the installed version, leaving the app,
// and other installed apps. Every query goes through the platform protocol
// of the plugin bridge, which reaches the app's Java side; answers pass
// through unchanged. A request without a usable target (an empty or
// malformed package name, an address that is not a web page) does nothing
// and is logged. Main thread only.

#include "stage/plugin/PlatformProtocol.h"

#include <memory>
#include <string>

namespace kartoval {

class PlatformAgent {
public:
    static PlatformAgent& getInstance();
    PlatformAgent(const PlatformAgent&) = delete;
    PlatformAgent& operator=(const PlatformAgent&) = delete;

    // Pixels per density-independent point of the main screen.
    float getDipScale() const;
    std::string getVersionCode() const;
    std::string getVersionName() const;
    // Finishes the app's activity, then ends the scene manager.
    void exitApplication() const;
    // False, without asking the platform, for a name that is not a package.
    bool isAppInstalled(const std::string& packageName) const;
    void openApplication(const std::string& packageName) const;
    // Opens a web page (http or https only); false when refused.
    bool openURL(const std::string& url) const;

    // Dot-separated segments of letters, digits and underscores, each
    // starting with a letter ("com.example.game").
    static bool isPackageName(const std::string& text);

private:
    PlatformAgent();

    std::unique_ptr<stage::PlatformProtocol> platform_;
};

} // namespace kartoval
