/*
 * Hands one effect, or a list to pick from at random, to the audio service, which is looked up
 * afresh on each call.
 */
#include "interfaces/game-scene/TableSounds.h"

#include "services/ServiceLocator.h"

namespace kartoval {

void playTableSound(SoundEffect effect) {
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->playSoundEffect(effect);
    }
}

void playRandomTableSound(const std::vector<SoundEffect>& effects) {
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->playRandomSoundEffectInList(effects);
    }
}

} // namespace kartoval
