#pragma once

#include "stage/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace stage {

// The game's audio: one looping music channel with its own volume, and sound
// effects that play many at once. Sounds are decoded on first use (or on
// preload) and kept. A missing or undecodable file logs once and plays
// nothing. Main thread only.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    void playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    // Clamped to [0, 1]; kept across tracks.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    void preloadMusic(const std::string& file);

    // Volume is clamped to [0, 1]. Returns whether the effect started.
    bool playEffect(const std::string& file, bool loop = false, float volume = 1.0f);
    void stopAllEffects();
    void preloadEffect(const std::string& file);

    // Where sound files are read from; by default the name is a file path.
    void setSoundReader(SoundReader reader);

    // Replaces the backend (tests install a recorder) and returns the previous
    // one; null restores the SDL2_mixer backend. The music volume carries over.
    std::shared_ptr<AudioBackend> setBackend(std::shared_ptr<AudioBackend> backend);

    // Stops all sound, frees every decoded sound and closes the device; the
    // next call opens it again.
    void end();

private:
    AudioEngine();
    AudioBackend& backend() const;

    mutable std::shared_ptr<AudioBackend> backend_;
    SoundReader reader_;
    float musicVolume_ = 1.0f;
};

} // namespace stage
