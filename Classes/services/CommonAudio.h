#pragma once

// The game's audio service. Effects go to the engine's audio engine, many at
// once; the background music loops on its single music channel. The two
// switches are stored values: data id 4 for the effects, data id 10 for the
// music. Sound files are found by name through the search paths and read
// through the file layer, ciphers included. Main thread only.

#include "services/AudioInterface.h"

#include <optional>

namespace kartoval {

class CommonAudio : public AudioInterface {
public:
    static constexpr float InitialMusicVolume = 0.4f;
    static constexpr float PlayingMusicVolume = 0.5f;

    CommonAudio();

    // The file of an effect (effect 1 draws one of its variants), or nothing
    // for an id without a file.
    static std::optional<std::string> soundEffectFile(SoundEffect effect);
    // The file of a music, or nothing for an unknown value.
    static std::optional<std::string> backgroundMusicFile(BackgroundMusic music);

    bool isSoundEffectEnabled() const override;
    void setSoundEffectEnabled(bool enabled) override;
    void playSoundEffect(SoundEffect effect) override;
    void playRandomSoundEffectInList(const std::vector<SoundEffect>& effects) override;
    void stopAllSoundEffects() override;

    bool isBackgroundMusicEnabled() const override;
    void setBackgroundMusicEnabled(bool enabled) override;
    void playBackgroundMusic(BackgroundMusic music) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

    void pause() override;
    void resume() override;

    void preloadSoundEffect(const std::string& file) override;
    void preloadBackgroundMusic(const std::string& file) override;

private:
    // The music last asked for, played when the music is switched on.
    BackgroundMusic currentMusic_ = BackgroundMusic::Main;
    // Once the music has started, switching it off and on pauses and resumes
    // the same track instead of starting it again.
    bool musicStarted_ = false;
};

} // namespace kartoval
