#include "common/UiFeedback.h"

#if __has_include("services/ServiceLocator.h")
#include "services/ServiceLocator.h"
#define KARTOVAL_HAS_SERVICES 1
#endif

namespace kartoval {

void playClickSound() {
#ifdef KARTOVAL_HAS_SERVICES
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->playSoundEffect(SoundEffect::ButtonClick);
    }
#endif
}

void trackScreen([[maybe_unused]] const std::string& screenName) {
#ifdef KARTOVAL_HAS_SERVICES
    ServiceLocator::getAnalytics()->trackScreen(screenName);
#endif
}

} // namespace kartoval
