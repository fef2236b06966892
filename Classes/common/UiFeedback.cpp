/*
 * Passes button clicks and screen names to the audio and analytics services, which ServiceLocator
 * looks up on each call.
 */
#include "common/UiFeedback.h"

#include "services/ServiceLocator.h"

namespace kartoval {

void playClickSound() {
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->playSoundEffect(SoundEffect::ButtonClick);
    }
}

void trackScreen(const std::string& screenName) {
    ServiceLocator::getAnalytics()->trackScreen(screenName);
}

} // namespace kartoval
