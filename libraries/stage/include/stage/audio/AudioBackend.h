#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stage {

// Reads a sound resource by name; an empty result means missing or unreadable.
// The app installs its file layer here so that sounds are found through the
// search paths and deciphered like every other resource.
using SoundReader = std::function<std::vector<unsigned char>(const std::string& name)>;

// What the audio engine drives: the SDL2_mixer backend, or a recorder in
// tests. Volumes arrive already clamped to [0, 1]. Main thread only.
//
// Music state, the same for every backend: `playMusic` starts the named track
// from its beginning on the single music channel (replacing any other);
// `isMusicPlaying` is true while a track runs and is neither paused nor
// stopped; `pauseMusic` and `resumeMusic` only act on a running or a paused
// track; `stopMusic` keeps the decoded track for the next `playMusic`.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void setSoundReader(SoundReader reader) = 0;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadMusic(const std::string& file) = 0;

    // Starts one more effect alongside those already sounding; false when it
    // could not start (missing or undecodable file, no audio device).
    virtual bool playEffect(const std::string& file, bool loop, float volume) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;

    // Stops everything and frees every decoded sound.
    virtual void releaseAll() = 0;
};

} // namespace stage
