#pragma once

// The app's first scene: the splash picture for 2 s, then the home scene
// and, on the same frame, the default ad service's interstitial (whose end
// resets the launches counted since the last one, data id 29). While it shows
// it handles a remote-configuration answer (also one that came before it
// entered), holding any prompt for the home scene, which replaces the splash
// moments later.

#include "stage/base/Ref.h"
#include "stage/events/EventListener.h"
#include "stage/scene/Node.h"

#include <vector>

namespace kartoval {

class LaunchScene : public stage::Node {
public:
    static constexpr const char* SplashPicture = "loadding.jpg";
    static constexpr float SplashSeconds = 2.0f;
    static constexpr float SplashScale = 1.5f;

    // Makes it the first running scene (no transition).
    static void openScene();
    static LaunchScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    std::vector<stage::RefPtr<stage::EventListenerCustom>> listeners_;
};

} // namespace kartoval
