#pragma once

#include <string>

namespace stage {

// The phone platform's services that the engine itself does not offer,
// answered by the Java side. Main thread only.
class PlatformProtocol {
public:
    // Pixels per density-independent point of the main screen.
    float getDipScale() const;
    std::string getVersionCode() const;
    std::string getVersionName() const;
    // Finishes the app's activity, which ends the frame loop.
    void finishActivity() const;
    bool isAppInstalled(const std::string& packageName) const;
    void openApplication(const std::string& packageName) const;
};

} // namespace stage
