/*
 * Lets callers play, pause and switch sounds without a null check while there is no real audio
 * service. No setting is stored: the setters drop their argument and the two getters are constant.
 */
#pragma once

// The audio service the locator answers while none is registered: silent,
// with both switches off.

#include "services/AudioInterface.h"

namespace kartoval {

class NullAudio : public AudioInterface {
public:
    bool isSoundEffectEnabled() const override { return false; }
    // After setSoundEffectEnabled(true), isSoundEffectEnabled() still answers false, so a caller
    // cannot read its own choice back from here.
    void setSoundEffectEnabled(bool) override {}
    void playSoundEffect(SoundEffect) override {}
    void playRandomSoundEffectInList(const std::vector<SoundEffect>&) override {}
    void stopAllSoundEffects() override {}
    bool isBackgroundMusicEnabled() const override { return false; }
    void setBackgroundMusicEnabled(bool) override {}
    void playBackgroundMusic(BackgroundMusic) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void pause() override {}
    void resume() override {}
    void preloadSoundEffect(const std::string&) override {}
    void preloadBackgroundMusic(const std::string&) override {}
};

} // namespace kartoval
